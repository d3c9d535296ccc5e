/*
 * Advances an angle by unscaled frame time, wrapped within 360 degrees so it stays small.
 */
#include "menus/Spinner.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

void Spinner::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
  gameObject()->transform().setLocalEulerAngles({0.0f, 0.0f, angle_});
}
