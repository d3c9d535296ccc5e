#pragma once
// Base of the game-mode menu's entries: a button that, once started, calls
// its OnClicked with the profile and the scene's menu manager at hand.
#include "platform/scene/Component.h"

class Button;
class GameEngineMenu;
class GameObject;
class MenuManager;
class PlayerProfile;
struct GameModeDefinition;

class MenuButtonGameMode : public Component {
 public:
  PlayerProfile* playerProfile = nullptr;
  Button* button = nullptr;
  MenuManager* menuManager = nullptr;

  virtual void OnClicked() {}

  void Start() override;

  // Seconds the loading overlay shows (4 unless the build says otherwise).
  static float OverlayDelay();

 protected:
  // Selects `mode`, shows `overlay` and opens `menu` once it has played; the
  // frames go on meanwhile, so the overlay animates.
  void OpenAfterOverlay(GameModeDefinition* mode, GameObject* overlay, GameEngineMenu* menu);
};
