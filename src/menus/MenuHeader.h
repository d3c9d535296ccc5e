#pragma once
// The bar above the menus: the options button (after the loading overlay)
// and the leaderboards button, hidden on this platform.
#include "platform/scene/Component.h"

class GameEngineMenu;

class MenuHeader : public Component {
 public:
  GameEngineMenu* menuOptions = nullptr;
  GameObject* buttonLeaderboards = nullptr;  // "buttonLeaderboards" below it unless set
  GameObject* LoadingScreen = nullptr;

  void OnMenuOptions();
  void OnGameCenterClicked();
  void UpdateHeader();

  void Awake() override;
  void OnDestroy() override;

 private:
  int subscription_ = -1;
  bool opening_ = false;
};
