#include "menus/Menu.h"

void Menu::OnMenuOpen() {
  GameEngineMenu::OnMenuOpen();
}
void Menu::OnMenuClose() {
  GameEngineMenu::OnMenuClose();
}
void Menu::OnMenuShow() {
  GameEngineMenu::OnMenuShow();
}
