#pragma once
// What to play: the mode entries (quick game, tutorial, skill game, and a
// place for the competitions); back returns to the main menu.
#include "menus/Menu.h"
#include "platform/audio/AudioClip.h"

class MenuManager;

class MenuGameMode : public Menu {
 public:
  GameEngineMenu* menuMain = nullptr;
  MenuManager* menuManager = nullptr;
  GameEngineMenu* menuGameModeSeason = nullptr;  // the competitions, when they exist
  AudioClipPtr audioClipStandard;                // the menus' music

  void OnBackClicked();
  void OnOptionsClicked();

  void Awake() override;
  void OnMenuOpen() override;
};
