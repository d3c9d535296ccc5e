#pragma once
// The match scene's menu: during a match it pauses the game and shows the
// statistics of both teams with Resume, Back to menu and Show/Hide controls;
// after the final whistle the same menu is the statistics screen, without
// Resume and without pausing. Its elements come from data/ui/MenuPause.plist;
// the menu itself is added by Create, since the layouts' registry knows only
// the menus' own types.
#include <array>
#include <cstdint>
#include <string>

#include "menus/Menu.h"

class Button;
class Joypad;
class MatchView;
class Text;

class MenuPause : public Menu {
 public:
  static constexpr const char* kLayout = "MenuPause";

  MatchView* match = nullptr;
  Joypad* joypad = nullptr;
  bool dontPause = false;
  Button* buttonResume = nullptr;
  Button* buttonBack = nullptr;
  Button* buttonShowControls = nullptr;
  Text* labelShowControls = nullptr;
  // Index 0 team 1, 1 team 2.
  std::array<Text*, 2> teams{}, goals{}, possession{}, shots{}, passes{}, passesCompleted{},
      corners{}, penalties{};
  // What Resume does (the overlay's pause toggle).
  std::function<void()> onResume;

  // "0%" without ball time; else the share rounded half up.
  static std::string PossessionText(int32_t own, int32_t other);
  // "0%" without passes; else the completed share, truncated.
  static std::string PassesCompletedText(int32_t passes, int32_t completed);
  // The document built below `parent` with the menu on its root (hidden
  // until shown); nullptr, logged, when the document does not build.
  static MenuPause* Create(GameObject* parent);

  void Awake() override;
  void OnMenuOpen() override;
  void OnMenuClosed() override;
  void HideResumeButtonAndDontPause();
  void UpdateControls();
  void OnControlsClicked();
  void OnBackToMenuClicked();
  // Party mode, before the final whistle: the participant who leaves is
  // charged the early-exit goals against.
  void ChargePartyPlayerForLeaving();

 private:
  void FillStatistics();
  bool leaving_ = false;  // Back to menu pressed: the menu scene is on its way
  // The shown buttons side by side, centred.
  void ArrangeButtons();
};
