/*
 * Passes open, close and show on to the base menu and wires option buttons by element name.
 */
#include "menus/Menu.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

void Menu::OnMenuOpen() {
  GameEngineMenu::OnMenuOpen();
}
void Menu::OnMenuClose() {
  GameEngineMenu::OnMenuClose();
}
void Menu::OnMenuShow() {
  GameEngineMenu::OnMenuShow();
}

void Menu::BindOptionButtons(std::initializer_list<OptionButton> buttons) {
  for (const OptionButton& r : buttons) {
    GameObject* o = Element(r.name);
    // A missing element leaves the caller's image pointer as it was, so it should start as null.
    if (!o) continue;
    *r.image = o->GetComponent<Image>();
    if (auto* b = o->GetComponent<Button>()) b->onClick.push_back(r.onClick);
  }
}
