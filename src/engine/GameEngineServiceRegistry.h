#pragma once
// The order in which GameEngine creates the application's services at start.
// The order lives here, in the slots; a service joins by registering its
// creation under its slot (before the engine starts), e.g. from the app's set-up:
//
//   GameEngine::RegisterService(GameEngineServiceSlot::Quality, "GameEngineQuality",
//                               [] { GameEngineQuality::Create(); });
//
// Entries run by slot, then in registration order within a slot.
#include <functional>
#include <string>
#include <vector>

enum class GameEngineServiceSlot : int {
  // The analytics services; this entry also logs the event "App Start" with
  // "Version" = the build's gameVersion.
  Analytics = 100,
  // The remote configuration (it makes GameEngineDevice on its way).
  RemoteConfiguration = 200,
  Storage = 300,
  GraphicsQuality = 400,
  Advertising = 500,
  Achievements = 600,  // achievements and leaderboards
  NewsFeed = 700,
  Input = 800,
  ScreenRecording = 900,
};

class GameEngineServiceRegistry {
 public:
  using CreateFn = std::function<void()>;
  struct Entry {
    GameEngineServiceSlot slot;
    std::string name;
    CreateFn create;
    long sequence = 0;
  };

  // A second registration under the same name replaces the first (and keeps
  // the first one's place). An empty name or function is refused.
  static bool Register(GameEngineServiceSlot slot, std::string name, CreateFn create);
  static bool Unregister(const std::string& name);
  static bool IsRegistered(const std::string& name);
  // In creation order.
  static std::vector<Entry> Entries();
  // Runs every entry of the slots in [first, last], in order.
  static void CreateRange(GameEngineServiceSlot first, GameEngineServiceSlot last);
};
