#pragma once
// The game's base menu; every game menu derives from it.
#include "menus/GameEngineMenu.h"

class Menu : public GameEngineMenu {
 public:
  void OnMenuOpen() override;
  void OnMenuClose() override;
  void OnMenuShow() override;
};
