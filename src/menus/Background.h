#pragma once
// The menus' two backdrops: one behind the main menu, one behind the others.
#include "platform/scene/Component.h"

class Background : public Component {
 public:
  GameObject* backgroundMain = nullptr;  // "backgroundMain" below it unless set
  GameObject* background = nullptr;      // "background" below it unless set

  // Exactly one of the two is visible.
  void ShowMain(bool main);

  void Awake() override;
};
