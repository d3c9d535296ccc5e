/*
 * Swings the object along a sine curve each frame, so offset and turn peak at the same moment.
 */
#include "skillgame/SkillgameStrallik.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

void SkillgameStrallik::Update() {
  timer += Time::deltaTime();
  const float a = std::sin(timer * speed);
  transform().setLocalPosition(a * amplitude);
  transform().setLocalEulerAngles({0.0f, a * rotateDegrees, 0.0f});
}
