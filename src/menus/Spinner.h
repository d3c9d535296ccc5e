#pragma once
// Turns its element steadily about the screen axis, in real time, so an
// overlay shows that the game is still at work during a wait.
#include "platform/scene/Component.h"

class Spinner : public Component {
 public:
  float degreesPerSecond = -240.0f;  // clockwise
  void Update() override;

 private:
  float angle_ = 0.0f;
};
