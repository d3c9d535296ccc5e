/*
 * Switches between two backdrop objects, looked up by name on waking unless already assigned; a
 * missing one is skipped.
 */
#include "menus/Background.h"

void Background::Awake() {
  if (!backgroundMain) backgroundMain = gameObject()->FindDescendant("backgroundMain");
  if (!background) background = gameObject()->FindDescendant("background");
}

void Background::ShowMain(bool main) {
  if (backgroundMain) backgroundMain->SetActive(main);
  if (background) background->SetActive(!main);
}
