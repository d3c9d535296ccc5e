#pragma once
// A moving obstacle of a skill-game level: a figure that swings about its
// resting place (its parent) and turns as it goes.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class SkillgameStrallik : public CloneableComponent<SkillgameStrallik> {
 public:
  float timer = 0.0f;          // seconds since it started
  glm::vec3 amplitude{0.0f};   // largest offset from the resting place
  float speed = 1.0f;          // angular speed of the swing, radians per second
  float rotateDegrees = 0.0f;  // largest turn about the vertical axis

  void Update() override;
};
