#pragma once
// A stadium flag that sways a little, also while the game is paused.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

class FlagWave : public CloneableComponent<FlagWave> {
 public:
  float startAngle = 0.0f;  // degrees: flags side by side start out of step

  void Start() override;
  void Update() override;

 private:
  glm::vec3 org_{0.0f};
  float start_ = 0.0f;
  float ang_ = 0.0f;
  glm::quat tilt_{1, 0, 0, 0};
};
