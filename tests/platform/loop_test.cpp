/*
 * Drives the frame loop by hand through Application and observes it with small components that
 * count or record their callbacks. Each test constructs the Application first, then creates
 * objects and steps frames of a chosen or default length. Time advances only by those steps, so
 * the expected number of fixed steps follows from frame length, time scale and the 0.02 s step.
 * Time is reached through static calls, so a scale set in a test affects the frames stepped after
 * it.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"

namespace {
struct Counter : Component {
  int fixed = 0, updates = 0, late = 0;
  // Starts at a value no frame produces, so reading 0 later proves that Update ran and saw a zero
  // delta.
  float lastDelta = -1;
  void FixedUpdate() override { ++fixed; }
  void Update() override {
    ++updates;
    lastDelta = Time::deltaTime();
  }
  void LateUpdate() override { ++late; }
};
}  // namespace

TEST(FrameLoop, PhysicsStepsFollowScaledTime) {
  struct Case {
    float frameTime;
    int frames;
    int expectedFixed;
  };
  // 0.02 s steps: one second of frames gives 50 steps whatever the frame rate.
  for (Case c : {Case{1.0f / 60, 60, 50}, Case{1.0f / 30, 30, 50}, Case{1.0f / 120, 120, 50}}) {
    Application app;
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    app.StepFrames(c.frames, c.frameTime);
    // One step of tolerance, since adding up rounded frame times such as 1/60 can end just short
    // of the last 0.02 s boundary. Updates are counted per frame and must match exactly.
    EXPECT_NEAR(counter->fixed, c.expectedFixed, 1) << c.frameTime;
    EXPECT_EQ(counter->updates, c.frames);
    EXPECT_EQ(counter->late, c.frames);
  }
}

TEST(FrameLoop, TimeScaleZeroPausesPhysicsButNotFrames) {
  Application app;
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  app.StepFrames(10);
  int fixedBefore = counter->fixed;
  Time::setTimeScale(0.0f);
  app.StepFrames(30);
  EXPECT_EQ(counter->fixed, fixedBefore);
  EXPECT_EQ(counter->updates, 40);
  EXPECT_EQ(counter->lastDelta, 0.0f);
  // The unscaled delta keeps the default frame length of 1/60 s while the scaled one is 0.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6);
  Time::setTimeScale(1.0f);
  app.Step();
  EXPECT_GT(counter->lastDelta, 0.0f);
}

TEST(FrameLoop, LongFrameIsClampedAndPhysicsStepsCapped) {
  Application app;
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  app.Step(2.0f);  // a stall of two seconds
  // The stall is cut to 0.1 s, which holds 0.1 / 0.02 = 5 physics steps.
  EXPECT_FLOAT_EQ(counter->lastDelta, 0.1f);
  EXPECT_EQ(counter->fixed, 5);
  app.world().SetMaxFixedStepsPerFrame(2);
  Time::setTimeScale(10.0f);
  app.Step(0.1f);
  // At scale 10 this frame has room for more than two steps, but the cap lets two through: 5 + 2 =
  // 7.
  EXPECT_EQ(counter->fixed, 7);
}

TEST(FrameLoop, FixedHooksRunAfterComponentsEachStep) {
  Application app;
  std::vector<std::string> order;
  struct Tracer : Component {
    // Must be set before the first step, since FixedUpdate uses it unchecked; a local struct
    // cannot reach the test's own vector.
    std::vector<std::string>* order;
    void FixedUpdate() override { order->push_back("component"); }
  };
  auto* t = GameObject::Create("t")->AddComponent<Tracer>();
  t->order = &order;
  app.world().AddFixedStepHook([&](float dt) {
    EXPECT_FLOAT_EQ(dt, 0.02f);
    order.push_back("hook");
  });
  app.StepFrames(3);  // 0.05 s: two steps
  EXPECT_EQ(order, (std::vector<std::string>{"component", "hook", "component", "hook"}));
}

TEST(FrameLoop, ApplicationEventsReachComponents) {
  Application app;
  struct Listener : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* l = GameObject::Create("l")->AddComponent<Listener>();
  app.SendFocus(false);
  app.SendMinimized(true);  // already in the background: no second pause
  // No longer minimized but still without focus, so nothing is sent yet: "resume" comes only after
  // "focus".
  app.SendMinimized(false);
  app.SendFocus(true);
  // Quitting is requested before Run, so the loop has a reason to end; once it returns, the
  // listener must have seen exactly one "quit".
  app.Quit();
  app.Run(true);
  EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "pause", "focus", "resume", "quit"}));
}

namespace {
// Points at a vector local to the test. It has to be set before any Named component updates, and
// is cleared at the end so it does not outlive that vector.
std::vector<std::string>* gUpdateOrder = nullptr;
struct Named : Component {
  void Update() override { gUpdateOrder->push_back(name()); }
};
}  // namespace

TEST(FrameLoop, InactiveComponentsLeaveTheStepsAndComeBackInCreationOrder) {
  Application app;
  std::vector<std::string> order;
  gUpdateOrder = &order;
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Named>();
  GameObject* b = GameObject::Create("b");
  auto* bc = b->AddComponent<Named>();
  GameObject::Create("c")->AddComponent<Named>();
  app.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));

  // Parked while off (object or component), back in place when on again.
  a->SetActive(false);
  bc->setEnabled(false);
  order.clear();
  app.StepFrames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "c", "c"}));
  // Switched on in the reverse order, b before a, so the expected a, b, c can only come from
  // creation order and not from the order of waking.
  bc->setEnabled(true);
  a->SetActive(true);
  order.clear();
  app.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));

  // Off and on again before a pass ever saw it off: it still runs once per frame.
  bc->setEnabled(false);
  bc->setEnabled(true);
  order.clear();
  app.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));

  // Woken and destroyed after the frame's last pass: nothing dangles.
  b->SetActive(false);
  // This frame sees b inactive and parks it, so that the wake-up in LateUpdate below acts on a
  // parked component.
  app.Step();
  struct Killer : Component {
    GameObject* victim = nullptr;
    void LateUpdate() override {
      if (!victim) return;
      victim->SetActive(true);
      GameObject::Destroy(victim);
      // LateUpdate runs every frame; clearing the pointer keeps later ones away from the destroyed
      // object.
      victim = nullptr;
    }
  };
  GameObject::Create("k")->AddComponent<Killer>()->victim = b;
  app.Step();
  order.clear();
  // Two frames, so that a leftover entry for b would show in either one. Killer records nothing,
  // which leaves a and c.
  app.StepFrames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "a", "c"}));
  gUpdateOrder = nullptr;
}
