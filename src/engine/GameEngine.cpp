/*
 * Starts the engine service and holds the state that outlives it: the build configuration, the
 * review prompt and the remote configuration check. PrepareToStart applies the command line and
 * tests that a configuration can be found; Initialize then connects the storage, creates the
 * registered services and begins watching the screen. Storage, start-up and callers elsewhere all
 * reach the configuration through the same cached lookup. Storage providers must be connected
 * before the services are created, which is why both entry points do it.
 */
#include "engine/GameEngine.h"

#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDebugSupport.h"
#include "engine/GameEngineDesktopReviewPrompt.h"
#include "engine/GameEngineDevice.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Screen.h"
#include "storage/GameEngineStorage.h"
#include "storage/StorageSettings.h"

namespace {
// The function-local static is built on first use, so a check can be set before an engine exists.
// Returning a reference lets the setter assign through it; until then it holds an empty function,
// which has to be tested before calling.
std::function<void(std::string_view)>& RemoteConfigurationCheck() {
  static std::function<void(std::string_view)> check;
  return check;
}

std::unique_ptr<GameEngineReviewPrompt>& ReviewPrompt() {
  static std::unique_ptr<GameEngineReviewPrompt> prompt =
      std::make_unique<GameEngineDesktopReviewPrompt>();
  return prompt;
}

// The storage reads its key, the version and the prompt reset from here.
void ConnectStorageProviders() {
  // These callbacks do their lookup when the storage calls them, not when they are connected, so
  // connecting works before a configuration has been found. Without one the key is empty and the
  // version comes from the command line.
  StorageSettings::Providers p;
  p.storageFileKey = [] {
    const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
    return c ? c->storageFileKey : std::string();
  };
  p.gameVersion = [] {
    const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
    return c ? c->gameVersion : std::string(CommandLine::version());
  };
  p.resetAskToRateApp = [] { GameEngine::ResetAskToRateApp(); };
  p.showNotification = [](std::string_view text) {
    Log::Warning("GameEngineStorage: notification: " + std::string(text));
  };
  StorageSettings::SetProviders(std::move(p));
}

GameEngineReviewPrompt::Settings RatePromptSettings() {
  GameEngineReviewPrompt::Settings s;
  s.launchesUntilPrompt = 2;
  s.hoursUntilFirstPrompt = 1;
  s.hoursBetweenPrompts = 5;
  s.title = "Please support us and rate this game!";
  s.message = "If you like this game please rate it 5 stars to keep free updates coming, thanks!";
  s.secondStoreVariant = false;
  return s;
}
}  // namespace

void GameEngine::GetBuildConfiguration() {
  // Only a successful lookup is kept. After a failure the optional stays empty, so each later call
  // loads the settings and logs the error again.
  if (_buildConfiguration) return;
  auto settings = GameEngineBuildSettings::Load();
  const GameEngineBuildConfiguration* active =
      settings ? settings->GetActiveConfiguration() : nullptr;
  // Two cases end here: the settings did not load, or they loaded but no configuration bears the
  // active name. The name for the log comes from the loaded settings if there are any, otherwise
  // from the build.
  if (!active) {
    std::string name = settings ? settings->activeConfigurationName
                                : GameEngineBuildSettings::ActiveConfigurationName();
    Log::Error("GameEngine: Build error. No configuration active or missing. Built with: '" + name +
               "'");
    return;
  }
  // A copy is needed because the pointer leads into the local settings object, which is destroyed
  // when this function returns.
  _buildConfiguration = *active;
  Log::Info("GameEngine: Active build configuration: " + active->configurationName);
  _gameConfiguration = active->gameConfiguration;
}

const GameEngineBuildConfiguration* GameEngine::buildConfiguration() {
  GetBuildConfiguration();
  // The pointer leads into the static optional, so it stays good until ResetForTests empties it;
  // callers should not hold it across that.
  return _buildConfiguration ? &*_buildConfiguration : nullptr;
}

const GameConfiguration* GameEngine::gameConfiguration() {
  GetBuildConfiguration();
  return _gameConfiguration ? &*_gameConfiguration : nullptr;
}

bool GameEngine::PrepareToStart(const GlobalOptions& options, std::string* why) {
  GameEngineDebugSupport::ApplyCommandLine(options);
  ConnectStorage();
  if (buildConfiguration()) return true;
  if (why)
    *why = "this build's configuration '" + GameEngineBuildSettings::ActiveConfigurationName() +
           "' is missing or unusable in " + GameEngineBuildSettings::TemplatePath().string() +
           " (the log says why)";
  return false;
}

bool GameEngine::RegisterService(GameEngineServiceSlot slot, std::string name,
                                 std::function<void()> create) {
  // This only warns. The registration goes ahead, but the running engine has already made its pass
  // over the slots.
  if (Instantiated())
    Log::Warning("GameEngine: service " + name +
                 " registered after the start; it joins the next start");
  return GameEngineServiceRegistry::Register(slot, std::move(name), std::move(create));
}

bool GameEngine::UnregisterService(const std::string& name) {
  return GameEngineServiceRegistry::Unregister(name);
}

void GameEngine::RegisterBuiltInServices() {
  // ResetForTests leaves this flag set, so a second start in the same process does not register
  // the storage again.
  static bool done = false;
  if (done) return;
  done = true;
  GameEngineServiceRegistry::Register(GameEngineServiceSlot::Storage, "GameEngineStorage",
                                      [] { GameEngineStorage::Create(); });
}

void GameEngine::SetRemoteConfigurationCheck(std::function<void(std::string_view)> check) {
  RemoteConfigurationCheck() = std::move(check);
}

int GameEngine::failedSaves() {
  return StorageSettings::FailedSaves();
}

void GameEngine::ConnectStorage() {
  ConnectStorageProviders();
}

void GameEngine::SetReviewPrompt(std::unique_ptr<GameEngineReviewPrompt> prompt) {
  // Passing null brings the desktop prompt back, so the holder is never left empty and its users
  // can call through it unchecked.
  ReviewPrompt() = prompt ? std::move(prompt) : std::make_unique<GameEngineDesktopReviewPrompt>();
}

void GameEngine::Initialize() {
  Log::Info("+++ gameEngine awake");
  ConnectStorage();
  RegisterBuiltInServices();
  Application& app = Application::current();
  app.SetTargetFrameRate(60);
  const GameEngineBuildConfiguration* config = buildConfiguration();
  if (!config) {
    Log::Error("GameEngine: cannot start the services without a build configuration");
    // Stopping here also leaves the screen check unscheduled, so screenPropertiesChanged is not
    // raised by this engine.
    return;
  }
  GameEngineDebugSupport* debug = GameEngineDebugSupport::Instance();
  // A positive limit replaces the 60 set above; zero or less keeps it. Vertical sync goes off
  // because the display's refresh would otherwise pace the frames as well.
  if (debug && debug->limitFPSInEditor > 0) {
    app.SetTargetFrameRate(debug->limitFPSInEditor);
    app.renderer().SetVSync(false);
  }
  Log::Info("GameEngine: Initializing '" + config->appName + "'...");
  GameEngineServiceRegistry::CreateRange(GameEngineServiceSlot::Analytics,
                                         GameEngineServiceSlot::ScreenRecording);
  // This has to come before the first check. With the fields still at 0 by 0, a 1280 by 720 window
  // would look like a change and raise the event for nothing.
  RememberScreen();
  // Real time: a window resized while the match is paused still relays out.
  World::current()->scheduler().Invoke(
      this, [this] { CheckScreen(); }, kScreenCheckInterval, kScreenCheckInterval, false);
}

int GameEngine::ScreenOrientation() {
  // A square screen counts as landscape: at 800 by 800 the height is not greater than the width,
  // so the result is 3.
  return Screen::height() > Screen::width() ? kOrientationPortrait : kOrientationLandscape;
}

void GameEngine::RememberScreen() {
  prevScreenWidth = Screen::width();
  prevScreenHeight = Screen::height();
  prevScreenOrientation = ScreenOrientation();
}

void GameEngine::CheckScreen() {
  if (Screen::width() == prevScreenWidth && Screen::height() == prevScreenHeight &&
      ScreenOrientation() == prevScreenOrientation)
    return;
  // Listeners run before the new values are stored, so during the event the prevScreen fields
  // still hold the old size and orientation.
  screenPropertiesChanged.Raise();
  RememberScreen();
}

std::string GameEngine::MakeAffiliateLink(const std::string& url) {
  Log::Info("GameEngine: Affiliate link '" + url + "'");
  return url;
}

void GameEngine::ResetAskToRateApp() {
  ReviewPrompt()->ResetCounters();
}

void GameEngine::AskToRateApp(bool now) {
  GameEngineDevice* device = GameEngineDevice::Instance();
  // On this platform neither form of the prompt is used. Without a device service the platform is
  // unknown and the prompt goes ahead.
  if (device && device->platform == GameEngineDevice::Platform::Amazon) return;
  if (now)
    ReviewPrompt()->ShowNow(RatePromptSettings());
  else
    ReviewPrompt()->Arm(RatePromptSettings());
}

void GameEngine::OnApplicationPause(bool paused) {
  // Only the return from the background matters here, and nothing happens if no check was set.
  if (paused) return;
  if (auto& check = RemoteConfigurationCheck()) check("App Resume");
}

// Replaces the base's quit step: the engine's own flag is isQuitting.
void GameEngine::OnApplicationQuit() {
  isQuitting = true;
}

void GameEngine::ResetForTests() {
  GameEngineSingleton<GameEngine>::ResetForTests();
  // Static members outlive the instance, so without this a test would inherit the previous one's
  // configuration, quit flag and listeners.
  isQuitting = false;
  _buildConfiguration.reset();
  _gameConfiguration.reset();
  screenPropertiesChanged.Clear();
}
