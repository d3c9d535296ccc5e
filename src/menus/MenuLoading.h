#pragma once
// The loading scene's menu: shows itself, then waits for the patch download
// at most five seconds before the menu scene loads.
#include "menus/GameEngineMenu.h"

class MenuManager;
class Text;

class MenuLoading : public GameEngineMenu {
 public:
  enum class State { Initializing = 0, Welcome = 1, DownloadPatch = 2, DownloadOBB = 3 };
  static constexpr float kPatchTimeout = 5.0f;  // seconds
  static constexpr const char* kMenuScene = "Menu";

  State state = State::Initializing;
  float stateTime = 0.0f;
  Text* labelText = nullptr;  // the status line ("labelText" below the menu)
  MenuManager* menuManager = nullptr;

  void LoadGame();

  void Awake() override;
  void Update() override;
  void OnMenuOpen() override;

 private:
  void Enter(State s, const char* status, const char* log);
  bool loading_ = false;
};
