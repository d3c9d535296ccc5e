#pragma once
// The skill game's entry: its own music, the fixed teams and settings of the
// course (player 1 on the home side), then the match scene.
#include "menus/MenuButtonGameMode.h"
#include "platform/audio/AudioClip.h"

struct GameModeDefinition;

class MenuButtonGameModeSkillgame : public MenuButtonGameMode {
 public:
  GameModeDefinition* gameModeDefinition = nullptr;
  AudioClipPtr audioClipBackgroundMusic;  // none keeps the menus' music

  void OnClicked() override;
};
