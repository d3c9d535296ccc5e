/*
 * Advances the clock by one frame and exposes the current world's clock as free functions. Those
 * functions need a current world.
 */
#include "platform/time/Time.h"

#include <algorithm>

#include "platform/scene/World.h"

void Clock::BeginFrame(float realDt) {
  if (realDt < 0.0f) realDt = 0.0f;
  unscaledDeltaTime = realDt;
  // A 0.25 s frame at scale 1 adds 0.1 to time but 0.25 to unscaledTime, so the two drift apart
  // after a hitch.
  deltaTime = std::min(realDt * timeScale, kMaximumDeltaTime);
  if (deltaTime < 0.0f) deltaTime = 0.0f;
  time += deltaTime;
  unscaledTime += realDt;
  ++frameCount;
}

namespace Time {
namespace {
Clock& C() { return World::current()->clock(); }
}  // namespace
// Code shared by frame and physics updates gets the right step from one call.
float deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
float fixedDeltaTime() { return C().fixedDeltaTime; }
float timeScale() { return C().timeScale; }
void setTimeScale(float scale) { C().timeScale = scale < 0.0f ? 0.0f : scale; }
float time() { return static_cast<float>(C().time); }
float unscaledTime() { return static_cast<float>(C().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(C().unscaledTime); }
long long frameCount() { return C().frameCount; }
}  // namespace Time
