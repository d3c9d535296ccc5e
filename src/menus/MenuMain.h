#pragma once
// The main menu: play (the game-mode menu), watch a demonstration match, the
// sound switch and quit; it checks for a newer version once opened and, after
// a match, sends the player back to the menu the match was started from.
#include <string>
#include <vector>

#include "menus/Menu.h"

class Background;
class Button;
class Dialog;
class MenuManager;

class MenuMain : public Menu {
 public:
  std::string dialogTemplate = "Dialog";
  GameObject* imageSoundOn = nullptr;
  GameObject* imageSoundOff = nullptr;
  GameEngineMenu* menuMoreGames = nullptr;
  GameEngineMenu* menuGameMode = nullptr;
  MenuManager* menuManager = nullptr;
  Background* background = nullptr;
  std::vector<GameEngineMenu*> backToMenus;
  Button* buttonPlay = nullptr;
  Button* buttonMoreGames = nullptr;
  Button* buttonAudio = nullptr;
  bool quitDialogOpen = false;

  void OnPlayClicked();
  void OnAudioClicked();
  void OnMoreGamesClicked();
  void OnBackClicked();
  void OnAskQuit();
  void OnQuit();
  void OnQuitCancel();
  void LoadDemo();
  void OnDownloadNewVersion();
  void UpdateOptions();
  // The patch's latest version for this platform, else the build's own.
  static std::string LatestVersion();

  // Creation once the scene has set the fields: music, backgrounds, which
  // buttons show, then the game-mode menu (or the menu to return to) opens.
  void Begin();

  void Awake() override;
  void OnMenuOpen() override;
  void OnMenuOpened() override;
  void OnMenuShow() override;
  void OnMenuClosed() override;

 private:
  void CheckNewVersion();
  // After a match: opens the stored set-up menu; false when there is none.
  bool ReturnAfterGame();
};
