#pragma once
// Which side each controller plays in a quick game with two or more
// controllers: one row per controller slot. Next waits until every player
// with a controller has confirmed and at least one has picked a side.
// The keyboard plays with the first controller's slot, as it does in the match.
#include <vector>

#include "menus/Menu.h"

class Button;
class Image;
class MenuManager;
class PlayerControllerSelect;
class Text;

class MenuSelectSide : public Menu {
 public:
  std::vector<PlayerControllerSelect*> players;
  Button* buttonNext = nullptr;
  MenuManager* menuManager = nullptr;
  Image* teamLogoLeft = nullptr;
  Image* teamLogoRight = nullptr;
  Text* labelWaiting = nullptr;

  void VerifySelection();
  void OnNextClicked();
  void OnBackClicked();

  void Awake() override;
  void OnMenuOpen() override;
  void OnMenuOpened() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool opened_ = false;
};
