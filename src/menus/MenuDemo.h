#pragma once
// A show-case menu: a pager of game-mode cards with its page dots and
// arrows, and a grid of buttons; "QUIT" (or the back key) asks with a dialog,
// "CREDITS" shows a picture dialog. Elements by name: "pagerModes",
// "dotsModes", "buttonPrev", "buttonNext", "buttonPlay", "buttonTeams",
// "buttonOptions", "buttonControls", "buttonCredits", "buttonQuit".
#include <functional>
#include <string>

#include "menus/Menu.h"

class Button;
class SnappingPager;

class MenuDemo : public Menu {
 public:
  SnappingPager* pagerModes = nullptr;
  GameObject* dotsModes = nullptr;
  // What "QUIT" in the dialog does (nothing by default: it is a demo).
  std::function<void()> onQuit;
  // The card last chosen with "PLAY" (its name), for tests.
  std::string lastPlayed;

  void OnPlayClicked();
  void OnAskQuit();
  void OnCreditsClicked();
  void OnPageChanged(int page);

  void Awake() override;

 private:
  Button* ButtonNamed(const char* name) const;
};
