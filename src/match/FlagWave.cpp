#include "match/FlagWave.h"

#include <cmath>

#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"

void FlagWave::Start() {
  org_ = transform().localEulerAngles();
  start_ = startAngle * Mathf::Deg2Rad;
}

void FlagWave::Update() {
  ang_ += 8.0f * Time::unscaledDeltaTime();
  transform().setLocalEulerAngles({org_.x, org_.y, org_.z + std::sin(start_ + ang_) + 1.0f});
}
