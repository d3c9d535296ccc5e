#pragma once
// The game settings of a quick game (and of party mode): difficulty,
// running mode (touch builds only), match length (2 minutes in party mode
// only), and each team's kit with a picture of one of its players in it.
// The options are kept per game mode. Next starts the match, or opens the
// side selection (two controllers or more) or the party menu.
#include <glm/vec4.hpp>

#include "menus/Menu.h"

class Button;
class Image;
class KitChooser;
class MenuManager;
class Text;
struct TeamDefinition;

class MenuGameSettings : public Menu {
 public:
  Image* imageEasy = nullptr;
  Image* imageMedium = nullptr;
  Image* imageHard = nullptr;
  Image* imagePro = nullptr;
  Image* imageAutomatic = nullptr;
  Image* imageManual = nullptr;
  Image* imageMatchTime4 = nullptr;
  Image* imageMatchTime6 = nullptr;
  Image* imageMatchTime8 = nullptr;
  Image* imageMatchTime16 = nullptr;
  Image* imageMatchTime2 = nullptr;
  glm::vec4 colorInactiveSettingsButton{0.07f, 0.25f, 0.16f, 1.0f};
  glm::vec4 colorActiveSettingsButton{0.56f, 0.71f, 0.07f, 1.0f};
  // Where each side's kit picture appears ("PreviewLeft", "PreviewRight").
  Image* rawImageCharacterPreviewLeft = nullptr;
  Image* rawImageCharacterPreviewRight = nullptr;
  KitChooser* changeColorLeft = nullptr;
  KitChooser* changeColorRight = nullptr;
  Image* imageLogoTeamLeft = nullptr;
  Image* imageLogoTeamRight = nullptr;
  Text* labelTeamLeft = nullptr;
  Text* labelTeamRight = nullptr;
  GameObject* panelLoading = nullptr;
  Text* labelConfigure = nullptr;
  GameEngineMenu* menuGameModePartyMode = nullptr;
  GameEngineMenu* menuSelectSide = nullptr;
  Button* buttonNext = nullptr;
  GameObject* settingRunning = nullptr;
  MenuManager* menuManager = nullptr;

  // The second team's kit when both sides field the same team in the same kit.
  static int OtherKit(int kit) { return kit == 1 ? 0 : 1; }

  void OnDifficultyChanged(int difficulty);
  void OnRunningChanged(bool isAutomatic);
  void OnMatchTimeChanged(int time);
  void OnNextClicked();
  void OnBackClicked();
  void OnOptionsClicked();
  void UpdateOptions();
  // Frees the pictures (the renderer's targets and figures).
  void ReleasePreviews();

  void Awake() override;
  void OnMenuOpen() override;
  void OnMenuOpened() override;
  void OnMenuClosed() override;
  void Update() override;

 private:
  void ShowKit(int side, int kit);
  TeamDefinition* TeamOf(int side) const;
  bool previewsShown_ = false;
};
