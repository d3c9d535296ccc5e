#pragma once
// The game's base menu; every game menu derives from it.
#include <functional>
#include <initializer_list>

#include "menus/GameEngineMenu.h"

class Image;

class Menu : public GameEngineMenu {
 public:
  void OnMenuOpen() override;
  void OnMenuClose() override;
  void OnMenuShow() override;

 protected:
  // A button of one option: its picture (lit while the option is chosen) and its click.
  struct OptionButton {
    const char* name;
    Image** image;
    std::function<void()> onClick;
  };
  // Binds each named button below the menu; a missing one is skipped.
  void BindOptionButtons(std::initializer_list<OptionButton> buttons);
};
