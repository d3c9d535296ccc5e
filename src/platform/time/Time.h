#pragma once
// The loop's clock, read by game code as Time::deltaTime() and friends.
// Headless runs advance it by a fixed frame time, so real time is simulated too.

class Clock {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02f;  // physics step, seconds
  static constexpr float kMaximumDeltaTime = 0.1f;        // clamp on one frame's scaled time

  // Advances one frame by `realDt` seconds of unscaled time.
  void BeginFrame(float realDt);

  float deltaTime = 0.0f;          // scaled, clamped
  float unscaledDeltaTime = 0.0f;  // real frame time
  float fixedDeltaTime = kDefaultFixedDeltaTime;
  float timeScale = 1.0f;
  double time = 0.0;          // scaled time since start
  double unscaledTime = 0.0;  // real time since start
  double fixedTime = 0.0;     // scaled time of the last physics step
  long long frameCount = 0;
  bool inFixedStep = false;
};

namespace Time {
float deltaTime();  // inside a physics step: the physics step
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void setTimeScale(float scale);  // 0 pauses: frames run with deltaTime 0, no physics step
float time();
float unscaledTime();
float realtimeSinceStartup();
long long frameCount();
}  // namespace Time
