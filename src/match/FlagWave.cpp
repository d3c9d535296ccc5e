#include "match/FlagWave.h"

#include <cmath>

#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"

void FlagWave::Start() {
  org_ = transform().localEulerAngles();
  start_ = startAngle * Mathf::Deg2Rad;
  // Only the roll about z sways: the rest of the Euler rotation is made once.
  tilt_ = glm::angleAxis(org_.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0)) *
          glm::angleAxis(org_.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
}

void FlagWave::Update() {
  ang_ += 8.0f * Time::unscaledDeltaTime();
  const float roll = org_.z + std::sin(start_ + ang_) + 1.0f;
  transform().setLocalRotation(tilt_ * glm::angleAxis(roll * Mathf::Deg2Rad, glm::vec3(0, 0, 1)));
}
