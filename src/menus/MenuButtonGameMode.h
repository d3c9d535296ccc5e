#pragma once
// Base of the game-mode menu's entries: a button that, once started, calls
// its OnClicked with the profile and the scene's menu manager at hand.
#include "platform/scene/Component.h"

class Button;
class MenuManager;
class PlayerProfile;

class MenuButtonGameMode : public Component {
 public:
  PlayerProfile* playerProfile = nullptr;
  Button* button = nullptr;
  MenuManager* menuManager = nullptr;

  virtual void OnClicked() {}

  void Start() override;
};
