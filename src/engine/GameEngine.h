#pragma once
// The engine service: applies the frame-rate settings, looks up the build
// configuration, creates the other services in their fixed order
// (GameEngineServiceRegistry), watches the screen and offers the
// rate-this-app prompt. Created by the main menu, or by the match when that
// scene runs on its own.
//
// Start (when the service is created):
//   1. log "+++ gameEngine awake"
//   2. 60 frames per second (the window keeps the screen awake)
//   3. look up the build configuration; without one the start stops here
//   4. GameEngineDebugSupport: limitFPSInEditor > 0 sets the frame rate, vertical sync off
//   5. (no downloaded content bundles to empty on this engine)
//   6. log "GameEngine: Initializing '<appName>'..."
//   7-8. the registered services, in slot order
//   9. remember the screen and check it every 0.1 s of real time
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameEngineBuildConfiguration.h"
#include "engine/GameEngineReviewPrompt.h"
#include "engine/GameEngineServiceRegistry.h"
#include "engine/base/GameEngineEvent.h"
#include "engine/base/GameEngineSingleton.h"

struct GlobalOptions;

class GameEngine : public GameEngineSingleton<GameEngine> {
 public:
  // Screen orientations as prevScreenOrientation stores them.
  static constexpr int kOrientationPortrait = 1;
  static constexpr int kOrientationLandscape = 3;
  static constexpr float kScreenCheckInterval = 0.1f;

  std::string affiliatePHGLinkParameter;  // not applied (see MakeAffiliateLink)
  int prevScreenWidth = 0;
  int prevScreenHeight = 0;
  int prevScreenOrientation = 0;
  // The screen the user is on ("MenuMain", "Game", "HalfTime", ...).
  std::string location;

  static inline bool isQuitting = false;
  // Raised on the main thread when the screen size or orientation changes.
  static inline GameEngineEvent screenPropertiesChanged;

  // The active build configuration and its game part, looked up on first use;
  // nullptr (with the error logged at every lookup) when there is none.
  static const GameEngineBuildConfiguration* buildConfiguration();
  static const GameConfiguration* gameConfiguration();

  // Called once by the app before the first frame: applies the command line
  // and checks that the build can run. False, with the reason, when it cannot.
  static bool PrepareToStart(const GlobalOptions& options, std::string* why);

  // Joins a service to the creation order (see GameEngineServiceRegistry).
  static bool RegisterService(GameEngineServiceSlot slot, std::string name,
                              std::function<void()> create);
  static bool UnregisterService(const std::string& name);
  // The services this library knows itself (the storage); registered once,
  // at the first start, unless a test did it before.
  static void RegisterBuiltInServices();
  // What returning from the background asks of the remote configuration
  // (its CheckForDownload); called with the reason "App Resume".
  static void SetRemoteConfigurationCheck(std::function<void(std::string_view reason)> check);
  // The platform's review prompt; the desktop one by default.
  static void SetReviewPrompt(std::unique_ptr<GameEngineReviewPrompt> prompt);

  // Points the storage at the build configuration (key, version, rate-prompt reset)
  // and counts its failed saves. The app calls it first thing; the service again.
  static void ConnectStorage();
  // Saves since the start that did not reach the disk (each one notified).
  static int failedSaves();

  std::string MakeAffiliateLink(const std::string& url);
  static void ResetAskToRateApp();
  // now: show the prompt at once; otherwise let the platform show it later.
  void AskToRateApp(bool now);

  // Current orientation of the screen, from its shape on the desktop.
  static int ScreenOrientation();

  static void ResetForTests();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void Initialize() override;

 private:
  static void GetBuildConfiguration();
  void RememberScreen();
  void CheckScreen();

  static inline std::optional<GameEngineBuildConfiguration> _buildConfiguration;
  static inline std::optional<GameConfiguration> _gameConfiguration;
};
