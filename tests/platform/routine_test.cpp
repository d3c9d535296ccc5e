/*
 * Steps an Application frame by frame and checks on which frame routines and delayed calls go on.
 * A Host component starts them, and the world's scheduler resumes them during later steps. They
 * report through pointers or references to locals of the test, which must stay alive as long as a
 * step can still resume them.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"

namespace {
struct Host : Component {};

Routine WaitHalfSecond(long long* resumedAt) {
  co_await waitSeconds(0.5f);
  *resumedAt = Time::frameCount();
}

Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await nextFrame();
  log->push_back(2);
}

Routine Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
  co_await waitUntil([log] { return log->size() > 10; });
  log->push_back(99);
}

Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await nextFrame();
  }
}
}  // namespace

TEST(Routines, HalfSecondWaitResumesOnTheRightFrame) {
  for (auto [fps, frame] : {std::pair{60, 30LL}, std::pair{30, 15LL}}) {
    Application app;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    long long resumedAt = -1;
    host->StartCoroutine(WaitHalfSecond(&resumedAt));
    // Stops one frame short, at 29 of 30 or 14 of 15, so that a wait ending early is caught as
    // well as one ending late.
    app.StepFrames(static_cast<int>(frame) - 1, 1.0f / fps);
    EXPECT_EQ(resumedAt, -1) << fps;
    app.Step(1.0f / fps);
    EXPECT_EQ(resumedAt, frame) << fps;
  }
}

TEST(Routines, RealTimeWaitsRunWhilePausedScaledOnesDoNot) {
  Application app;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  bool real = false, scaled = false;
  // The flag is a parameter, not a capture: parameters are copied into the coroutine's frame,
  // while captures live in the lambda object, which is gone after this statement.
  host->StartCoroutine([](bool* flag) -> Routine {
    co_await waitRealSeconds(0.25f);
    *flag = true;
  }(&real));
  host->StartCoroutine([](bool* flag) -> Routine {
    co_await waitSeconds(0.25f);
    *flag = true;
  }(&scaled));
  Time::setTimeScale(0.0f);
  app.StepFrames(30);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Time::setTimeScale(1.0f);
  app.StepFrames(16);
  EXPECT_TRUE(scaled);
}

TEST(Routines, NestedRoutinesAndConditions) {
  Application app;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> log;
  RoutineId id = host->StartCoroutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1})) << "runs up to its first wait at once";
  app.Step();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(app.world().scheduler().IsRunning(id));
  // Four entries plus seven make 11, the first size that meets the parent's condition of more than
  // 10.
  for (int i = 0; i < 7; ++i) log.push_back(7);
  app.Step();
  EXPECT_EQ(log.back(), 99);
  EXPECT_FALSE(app.world().scheduler().IsRunning(id));
}

TEST(Routines, StoppedWithTheirComponent) {
  Application app;
  GameObject* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  int ticks = 0, called = 0;
  host->StartCoroutine(Forever(&ticks));
  host->Invoke([&] { ++called; }, 0.1f);
  app.Step();
  GameObject::Destroy(go);
  app.Step();
  int after = ticks;
  // Runs well past the 0.1 s delay, so a call that outlived its component would show up in
  // `called`.
  app.StepFrames(20);
  EXPECT_EQ(ticks, after);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(app.world().scheduler().pendingCount(), 0u);
}

TEST(DelayedCalls, ScaledRealtimeAndRepeating) {
  Application app;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  std::vector<long long> at;
  int repeats = 0;
  host->Invoke([&] { at.push_back(Time::frameCount()); }, 0.25f);
  host->InvokeRepeating([&] { ++repeats; }, 0.0f, 0.5f);
  app.StepFrames(15);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0], 15);
  app.StepFrames(46);  // about one second in all
  // The calls fall at 0, 0.5 and 1 second; 61 frames have run by now.
  EXPECT_EQ(repeats, 3);
  host->CancelInvoke();
  app.StepFrames(60);
  EXPECT_EQ(repeats, 3);
}
