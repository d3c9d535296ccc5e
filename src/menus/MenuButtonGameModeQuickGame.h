#pragma once
// The quick-game (and party) entry: after the loading overlay, opens its
// set-up menu with the game-mode menu as the way back.
#include "menus/MenuButtonGameMode.h"
#include "platform/audio/AudioClip.h"

class GameEngineMenu;
struct GameModeDefinition;

class MenuButtonGameModeQuickGame : public MenuButtonGameMode {
 public:
  GameModeDefinition* gameModeDefinition = nullptr;
  GameEngineMenu* menuGameMode = nullptr;  // the set-up menu it leads to
  AudioClipPtr audioClipBackgroundMusic;
  GameObject* loadingScreen = nullptr;

  void OnClicked() override;
};
