#pragma once
// A set-up menu that is not built yet: says so, and its back button (or the
// back key) returns to the menu it was opened from.
#include "menus/Menu.h"

class MenuComingSoon : public Menu {
 public:
  void OnBackClicked();
  void Awake() override;
};
