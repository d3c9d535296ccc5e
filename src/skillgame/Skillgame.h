#pragma once
// One level of the skill game: a scene object under "Skillgames" with the
// places of its balls ("BallPos (1)" ...) and its obstacles as children.
#include "platform/scene/Component.h"

class Skillgame : public CloneableComponent<Skillgame> {
 public:
  bool firstGame = false;
  Skillgame* nextGame = nullptr;  // none for the last level
};
