/*
 * Steps an Animator through small controllers and checks the state it lands in, the pose it writes
 * to the bones, and the hooks, events and log lines it gives. A test fills the fixture's empty
 * controller with states, parameters and transitions, then hands it to an animator, which enters
 * its starting state at once, so the first states have to be there before that. Time then moves by
 * chosen amounts through Advance, or by whole frames through the application. One bone, turned
 * about y, stands for the whole pose, so a single angle shows what was played or blended.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/util/MathUtil.h"

namespace {

// A clip that turns "Hips" about y from `from` to `to` degrees.
std::shared_ptr<AnimationClip> Turn(const std::string& name, float length, bool loop,
                                    float from = 0, float to = 90) {
  // Keys sit at both ends only, so the yaw runs evenly: with the defaults and a length of 1 s, 0.5
  // s gives 45 degrees. Equal `from` and `to` give a pose that does not depend on the time.
  auto c = std::make_shared<AnimationClip>(name, length, loop);
  c->AddRotationKey("Hips", 0.0f, glm::vec3(0, from, 0));
  c->AddRotationKey("Hips", length, glm::vec3(0, to, 0));
  return c;
}

// Wrapped so that a turn to the left compares as -30, even if the Euler angle comes out as 330.
float Yaw(const Transform& t) {
  return Mathf::WrapAngle(Quat::ToEuler(t.localRotation()).y);
}

// Writes what it hears to a shared list.
class Recorder : public StateMachineBehaviour {
 public:
  // The list belongs to the test. Recorders given the same list write into one sequence, so the
  // order of calls across states can be compared.
  explicit Recorder(std::vector<std::string>* out) : out_(out) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
    out_->push_back("enter " + *s.name);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override {
    out_->push_back("exit " + *s.name);
  }
  // Counted instead of listed: the number of updates depends on the steps taken and would break up
  // the order of the enter and exit lines.
  void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
  void OnStateMachineEnter(Animator&, const std::string& m) override {
    out_->push_back("machine enter " + m);
  }
  void OnStateMachineExit(Animator&, const std::string& m) override {
    out_->push_back("machine exit " + m);
  }
  int updates = 0;

 private:
  std::vector<std::string>* out_;
};

// Sits on the same object as the animator and keeps the messages sent there. Each view is copied
// into a string, so it can be read after the sender's text is gone.
class MessageLog : public Component {
 public:
  std::vector<std::string> messages;
  void OnMessage(std::string_view m) override { messages.emplace_back(m); }
};

// `app` is declared first, so it exists before SetUp creates objects and is destroyed after the
// other members. The child's name must stay "Hips", since the clips find their bone by that name.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl = std::make_shared<AnimatorController>();
    figure = GameObject::Create("Figure");
    hips = &GameObject::Create("Hips", figure)->transform();
  }
  // Uses whatever `figure` points to at the time, so a test may put another object there first.
  // The current state can be read right after this call, without a step.
  Animator* Make() {
    auto* a = figure->AddComponent<Animator>();
    a->setController(ctl);
    return a;
  }
  Application app;
  std::shared_ptr<AnimatorController> ctl;
  GameObject* figure = nullptr;
  Transform* hips = nullptr;
};

// The step that takes a transition leaves the new state at time 0; its own 0.01 s is not counted.
// After that 0.1 s of the 0.5 s clip makes 0.2. The second trigger is reset before any step sees
// it, so the time goes on to 0.4 and does not fall back to 0.
TEST_F(AnimatorTest, TriggerTransitionUsesUpTheTrigger) {
  ctl->AddTrigger("Kick");
  ctl->AddState("Stand", Turn("Stand", 1.0f, true));
  ctl->AddState("Kick", Turn("Kick", 0.5f, false));
  ctl->AddAnyStateTransition("Kick").OnTrigger("Kick");
  Animator* a = Make();
  EXPECT_EQ(a->GetCurrentStateName(), "Stand");
  a->SetTrigger("Kick");
  EXPECT_TRUE(a->GetTrigger("Kick"));
  a->Advance(0.01f);
  EXPECT_TRUE(a->IsInState("Kick"));
  EXPECT_FALSE(a->GetTrigger("Kick"));
  EXPECT_NEAR(a->normalizedTime(), 0.0f, 1e-6f);
  a->Advance(0.1f);  // no trigger: stays, and does not restart itself
  EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-5f);
  a->SetTrigger("Kick");
  a->ResetTrigger("Kick");
  a->Advance(0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-5f);
}

// The animator steps with the controller's index tables; a controller still being built
// after an animator started stepping must be seen whole.
TEST_F(AnimatorTest, ControllerChangesAfterTheFirstStepAreSeen) {
  ctl->AddTrigger("Kick");
  ctl->AddState("Stand", Turn("Stand", 1.0f, true));
  ctl->AddState("Kick", Turn("Kick", 0.5f, false));
  ctl->AddAnyStateTransition("Kick").OnTrigger("Kick");
  Animator* a = Make();
  // This step comes before the additions on purpose: the animator has already run with the smaller
  // controller when Jump arrives.
  a->Advance(0.02f);
  ctl->AddTrigger("Jump");
  ctl->AddState("Jump", Turn("Jump", 0.5f, false));
  ctl->AddTransition("Stand", "Jump").OnTrigger("Jump");
  ctl->AddTransition("Jump", "Stand").AtExitTime(1.0f);
  a->SetTrigger("Jump");
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Jump"));
  EXPECT_FALSE(a->GetTrigger("Jump"));
  a->Advance(0.2f);
  EXPECT_TRUE(a->IsInState("Jump"));  // before its exit time
  // Jump has now played 0.2 + 0.4 = 0.6 s of its 0.5 s clip, which is past exit time 1, so it goes
  // back to Stand.
  a->Advance(0.4f);
  EXPECT_TRUE(a->IsInState("Stand"));
  // The any-state transition from before the additions must still work along with the new ones.
  a->SetTrigger("Kick");
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Kick"));
}

// Parameters added to the controller after the animator took it start at their
// defaults and are read, written and tested like the first ones.
TEST_F(AnimatorTest, ParametersAddedLaterHaveTheirOwnValues) {
  using Mode = AnimatorCondition::Mode;
  ctl->AddState("Stand", nullptr);
  ctl->AddState("Run", nullptr);
  ctl->AddState("Wait", nullptr);
  Animator* a = Make();
  a->Advance(0.02f);
  // Enough to outgrow any spare room the first parameter array had.
  for (int k = 0; k < 40; ++k) ctl->AddInt("Level" + std::to_string(k), 100 + k);
  ctl->AddBool("Ready", true);
  // Level39 starts at 139, so the figure stays in Stand until the value is set to 7.
  ctl->AddTransition("Stand", "Run").WhenInt("Level39", Mode::Equals, 7);
  ctl->AddTransition("Run", "Wait").WhenBool("Ready", false);
  EXPECT_EQ(a->GetInteger("Level0"), 100);
  EXPECT_EQ(a->GetInteger("Level39"), 139);
  EXPECT_TRUE(a->GetBool("Ready"));
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Stand"));
  // Each parameter gets a value of its own, so a read or write that hits a neighbour shows up.
  for (int k = 0; k < 40; ++k) a->SetInteger("Level" + std::to_string(k), k == 39 ? 7 : -k);
  EXPECT_EQ(a->GetInteger("Level38"), -38);
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Run"));
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Run"));  // Ready still holds its default
  a->SetBool("Ready", false);
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Wait"));
}

// The states have no clips, since only the conditions decide here. Equals 1, Greater 1 and Less 0
// do not overlap, and 0 meets none of them, so it stays in Stand.
TEST_F(AnimatorTest, ParameterConditions) {
  using Mode = AnimatorCondition::Mode;
  ctl->AddInt("DanceAnimation");
  ctl->AddBool("MirrorBodyBlock");
  ctl->AddFloat("Speed");
  ctl->AddState("Stand", nullptr);
  for (const char* s : {"Dancing1", "Dancing2", "NotOne", "Mirrored", "Plain", "Fast", "Slow"})
    ctl->AddState(s, nullptr);
  ctl->AddTransition("Stand", "Dancing1").WhenInt("DanceAnimation", Mode::Equals, 1);
  ctl->AddTransition("Stand", "Dancing2").WhenInt("DanceAnimation", Mode::Greater, 1);
  ctl->AddTransition("Stand", "NotOne").WhenInt("DanceAnimation", Mode::Less, 0);
  ctl->AddTransition("Stand", "Mirrored").WhenBool("MirrorBodyBlock", true);
  // Chained conditions must all hold: speed 0.7 alone leads to Fast, but with the mirror flag set
  // the same speed ends in Mirrored.
  ctl->AddTransition("Stand", "Fast")
      .WhenFloat("Speed", Mode::Greater, 0.5f)
      .WhenBool("MirrorBodyBlock", false);
  struct Case {
    int dance;
    bool mirror;
    float speed;
    const char* expected;
  } cases[] = {{0, false, 0, "Stand"},     {1, false, 0, "Dancing1"}, {3, false, 0, "Dancing2"},
               {-2, false, 0, "NotOne"},   {0, true, 0, "Mirrored"},  {0, false, 0.7f, "Fast"},
               {0, true, 0.7f, "Mirrored"}};
  Animator* a = Make();
  for (const Case& c : cases) {
    // All transitions start from Stand, so each case has to be brought back there first.
    a->Play("Stand");
    a->SetInteger("DanceAnimation", c.dance);
    a->SetBool("MirrorBodyBlock", c.mirror);
    a->SetFloat("Speed", c.speed);
    a->Advance(0.02f);
    EXPECT_EQ(a->GetCurrentStateName(), c.expected) << c.dance << " " << c.mirror << " " << c.speed;
    // Unlike a trigger, an int or a bool is not used up by the transition that tests it.
    EXPECT_EQ(a->GetInteger("DanceAnimation"), c.dance);
    EXPECT_EQ(a->GetBool("MirrorBodyBlock"), c.mirror);
  }
  // Unknown parameters read as zero and are ignored when set.
  a->SetInteger("Nope", 3);
  EXPECT_EQ(a->GetInteger("Nope"), 0);
}

TEST_F(AnimatorTest, ExitTimeAndNormalisedTime) {
  ctl->AddState("Run", Turn("Run", 1.0f, true));
  ctl->AddState("Kick", Turn("Kick", 0.5f, false), 2.0f);  // twice as fast: 0.25 s
  ctl->AddTransition("Kick", "Run").AtExitTime(1.0f);
  Animator* a = Make();
  a->Advance(2.5f);
  EXPECT_NEAR(a->normalizedTime(), 2.5f, 1e-5f);  // loops count up
  a->Play("Kick");
  a->Advance(0.2f);
  EXPECT_TRUE(a->IsInState("Kick"));
  // 0.2 s at double speed is 0.4 s of the 0.5 s clip, hence 0.8. The reported length stays that of
  // the clip, 0.5, and is not divided by the speed.
  EXPECT_NEAR(a->normalizedTime(), 0.8f, 1e-5f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().length, 0.5f, 1e-6f);
  // Now 0.26 s have passed, which is 0.52 s of the clip or 1.04 of its length, so the exit time of
  // 1 is reached.
  a->Advance(0.06f);
  EXPECT_TRUE(a->IsInState("Run"));
  // The second argument is a normalised start time, not seconds.
  a->Play("Kick", 0.5f);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheOldPose) {
  ctl->AddTrigger("Turn");
  ctl->AddState("Front", Turn("Front", 1.0f, true, 0, 0));
  ctl->AddState("Side", Turn("Side", 1.0f, true, 80, 80));
  ctl->AddAnyStateTransition("Side", 0.2f).OnTrigger("Turn");
  Animator* a = Make();
  a->Advance(0.1f);
  EXPECT_NEAR(Yaw(*hips), 0.0f, 1e-3f);
  a->SetTrigger("Turn");
  a->Advance(0.0f);  // the transition starts: the new state is current at once
  EXPECT_TRUE(a->IsInState("Side"));
  EXPECT_TRUE(a->IsInTransition());
  a->Advance(0.1f);
  // Halfway through the 0.2 s fade the yaw lies midway between 0 and 80. The next 0.1 s completes
  // the fade.
  EXPECT_NEAR(Yaw(*hips), 40.0f, 0.5f);
  a->Advance(0.1f);
  EXPECT_NEAR(Yaw(*hips), 80.0f, 1e-3f);
  EXPECT_FALSE(a->IsInTransition());
  // With no fade time Play switches at once, and the zero step that follows writes the new pose
  // without moving the time.
  a->playCrossFade = 0.0f;
  a->Play("Front");  // Play cuts
  a->Advance(0.0f);
  EXPECT_NEAR(Yaw(*hips), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
  auto run = Turn("Run", 1.0f, true);
  run->AddEvent(0.0f, "step0");
  run->AddEvent(0.5f, "step1");
  auto throwIn = Turn("ThrowIn", 1.0f, false);
  throwIn->AddEvent(0.6f, "throwInReleaseBallEvent");
  ctl->AddState("Run", run);
  ctl->AddState("ThrowIn", throwIn);
  auto* log = figure->AddComponent<MessageLog>();
  Animator* a = Make();
  std::vector<std::string> heard;
  a->onEvent = [&](std::string_view e) { heard.emplace_back(e); };
  for (int i = 0; i < 160; ++i) a->Advance(0.02f);                // 3.2 passes
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "step0"), 4);  // at 0, 1, 2, 3
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "step1"), 3);
  // The callback and the components on the figure must hear the same events in the same order.
  EXPECT_EQ(log->messages, heard);
  heard.clear();
  a->Play("ThrowIn");
  // 4 s on a clip of 1 s that does not loop: the time rests at the end and the event at 0.6 must
  // not come again.
  for (int i = 0; i < 200; ++i) a->Advance(0.02f);  // stays past its end
  EXPECT_EQ(heard, std::vector<std::string>{"throwInReleaseBallEvent"});
  // A big step still fires what it jumps over, once.
  heard.clear();
  a->Play("Run");
  // One step from 0 to 2.7 crosses 0.5, 1.5 and 2.5, so step1 is due three times.
  a->Advance(2.7f);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "step1"), 3);
}

TEST_F(AnimatorTest, StateAndMachineHooksInOrder) {
  std::vector<std::string> calls;
  ctl->AddTrigger("Kick");
  ctl->AddTrigger("Stand");
  ctl->AddState("Stand", nullptr, 1.0f, "Idle");
  ctl->AddState("Kick", Turn("Kick", 0.5f, false));
  ctl->AddAnyStateTransition("Kick").OnTrigger("Kick");
  ctl->AddTransition("Kick", "Idle").AtExitTime();
  // Not built with Make, because the behaviours have to be attached before the controller is set.
  Animator* a = figure->AddComponent<Animator>();
  a->AddBehaviour("Kick", std::make_unique<Recorder>(&calls));
  // "Idle" is a machine, not a state. Its recorder also hears the states inside it, which is how
  // "exit Stand" and "enter Stand" get into the list.
  a->AddBehaviour("Idle", std::make_unique<Recorder>(&calls));
  a->setController(ctl);
  // setController dropped nothing the animator was given itself.
  ASSERT_NE(a->GetBehaviour<Recorder>(), nullptr);
  // Drops what was heard while the controller was being set, so the list starts with the kick.
  calls.clear();
  a->SetTrigger("Kick");
  a->Advance(0.1f);
  a->Advance(0.3f);
  a->Advance(0.3f);
  // Leaving goes from the inside out, the state before its machine; entering goes from the outside
  // in. Kick lies outside Idle, so both machine hooks are called.
  EXPECT_EQ(calls, (std::vector<std::string>{"exit Stand", "machine exit Idle", "enter Kick",
                                             "exit Kick", "machine enter Idle", "enter Stand"}));
  EXPECT_GT(a->GetBehaviour<Recorder>()->updates, 0);
}

// The figure's idle behaviour: picks the variant each time the machine is entered.
class PickIdle : public StateMachineBehaviour {
 public:
  // Runs before the entry transitions are tested, so the number set here decides which state this
  // same entry leads to.
  void OnStateMachineEnter(Animator& a, const std::string&) override {
    a.SetInteger("IdleAnimation", next++ % 3);
  }
  int next = 0;
};

TEST_F(AnimatorTest, SubMachineEntryPicksItsStateByParameter) {
  using Mode = AnimatorCondition::Mode;
  ctl->AddInt("IdleAnimation");
  for (int i = 0; i < 3; ++i) {
    std::string name = "Idle" + std::to_string(i);
    ctl->AddState(name, Turn(name, 0.5f, false), 1.0f, "Stand");
    ctl->AddEntryTransition("Stand", name).WhenInt("IdleAnimation", Mode::Equals, i);
    ctl->AddTransition(name, "Stand", 0.0f).AtExitTime();  // back through the entry: another pick
  }
  ctl->AddBehaviour<PickIdle>("Stand");
  Animator* a = Make();
  // The first pick is made while the controller is set. Each 0.55 s step then outlasts a 0.5 s
  // clip and enters the machine again; the fourth pick is 3 % 3 = 0, so Idle0 returns.
  std::vector<std::string> seen{a->GetCurrentStateName()};
  for (int i = 0; i < 3; ++i) {
    a->Advance(0.55f);
    seen.push_back(a->GetCurrentStateName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Idle0", "Idle1", "Idle2", "Idle0"}));
  EXPECT_TRUE(a->IsInState("Stand"));  // the machine's name counts
  EXPECT_EQ(a->GetCurrentMachineName(), "Stand");
}

// Plays another state from inside a hook or an event.
class Redirect : public StateMachineBehaviour {
 public:
  // Asks for B from inside the change that is still going on. Attached to B itself, it asks again
  // on every entry.
  void OnStateEnter(Animator& a, const AnimatorStateInfo&) override { a.Play("B"); }
};

TEST_F(AnimatorTest, StateChangesFromHooksAndEventsWaitTheirTurn) {
  auto clip = Turn("A", 1.0f, true);
  clip->AddEvent(0.5f, "go");
  ctl->AddState("A", clip);
  ctl->AddState("B", nullptr);
  ctl->AddState("C", nullptr);
  ctl->AddBehaviour<Redirect>("C");
  Animator* a = Make();
  a->onEvent = [a](std::string_view) { a->Play("C"); };
  a->Advance(0.6f);
  EXPECT_EQ(a->GetCurrentStateName(), "B");  // A's event played C, whose hook played B
  // A loop of hooks that keep asking is cut short, not followed forever.
  auto loop = std::make_shared<AnimatorController>();
  loop->AddState("B", nullptr);
  loop->AddBehaviour<Redirect>("B");
  LogCapture cap;
  // Setting the controller enters B, so the whole loop runs inside this call. The log capture has
  // to exist before it.
  a->setController(loop);
  EXPECT_EQ(a->GetCurrentStateName(), "B");
  EXPECT_TRUE(cap.Contains("Animator: state changes on Figure keep asking for more"));
}

TEST_F(AnimatorTest, UnknownStateKeepsTheCurrentOne) {
  ctl->AddState("Stand", nullptr);
  Animator* a = Make();
  LogCapture cap;
  a->Play("Dancing9");
  // The failed Play only logs; it must not leave the animator without a state.
  EXPECT_EQ(a->GetCurrentStateName(), "Stand");
  EXPECT_TRUE(cap.Contains("Animator: no state named Dancing9 on Figure"));
}

TEST_F(AnimatorTest, DisabledItLeavesTheBonesAlone) {
  ctl->AddState("Run", Turn("Run", 1.0f, true));
  Animator* a = Make();
  app.StepFrames(30);  // Update drives it with the frame time
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 0.02f);
  a->setEnabled(false);
  // Set while the animator is off. If it still wrote to the bones, the 30 frames that follow would
  // overwrite this angle.
  hips->setLocalRotation(Quat::Euler(0, -30, 0));  // the ragdoll moves it now
  app.StepFrames(30);
  EXPECT_NEAR(Yaw(*hips), -30.0f, 1e-3f);
  a->setEnabled(true);
  app.StepFrames(1);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 0.04f);  // carries on where it stopped
  // About 46 degrees is due at this time. Anything near -30 would mean that the bone was not taken
  // over again.
  EXPECT_GT(Yaw(*hips), 40.0f);
}

TEST_F(AnimatorTest, AnimatesNamedFloatProperties) {
  auto open = std::make_shared<AnimationClip>("Open", 0.4f, false);
  open->AddFloatKey("alpha", 0.0f, 0.0f);
  open->AddFloatKey("alpha", 0.4f, 1.0f);
  auto closed = std::make_shared<AnimationClip>("Closed", 0.4f, false);
  closed->AddFloatKey("alpha", 0.0f, 1.0f);
  closed->AddFloatKey("alpha", 0.4f, 0.0f);
  ctl->AddState("Closed", closed);
  ctl->AddState("Open", open);
  ctl->AddState("Idle", nullptr);  // no such track: the value stays
  // Replaces the figure before Make, so the animator sits on an object without bones. Float tracks
  // are found by name and need none.
  figure = GameObject::Create("Menu");
  Animator* a = Make();
  std::vector<float> set;
  a->BindFloat("alpha", [&](float v) { set.push_back(v); });
  EXPECT_EQ(a->GetAnimatedFloat("alpha", -1.0f), -1.0f);  // not sampled yet
  a->Play("Open");
  a->Advance(0.2f);
  EXPECT_NEAR(a->GetAnimatedFloat("alpha"), 0.5f, 1e-5f);
  a->Advance(0.3f);
  // 0.5 s in all is past the 0.4 s clip, so the last key's value is held and passed to the bound
  // function.
  EXPECT_NEAR(set.back(), 1.0f, 1e-5f);
  a->Play("Idle");
  a->Advance(0.1f);
  EXPECT_NEAR(a->GetAnimatedFloat("alpha"), 1.0f, 1e-5f);
  EXPECT_EQ(a->GetAnimatedFloat("unknown", 7.0f), 7.0f);
}

TEST_F(AnimatorTest, RebindDrivesTheNewModelAfterASwap) {
  // The constant 60 degrees tell a driven bone from one left alone at 0, whatever the time.
  ctl->AddState("Run", Turn("Run", 1.0f, true, 60, 60));
  // Leaves the two models as the only owners of a bone called "Hips". The step lets the removal
  // take effect before they are made.
  GameObject::Destroy(hips->gameObject());
  app.Step();
  auto makeModel = [&](const std::string& name) {
    GameObject* model = GameObject::Create(name, figure);
    GameObject::Create("Hips", model);
    return model->AddComponent<Skeleton>();
  };
  Skeleton* man = makeModel("Player");
  Skeleton* woman = makeModel("PlayerGirl");
  Animator* a = Make();
  a->setAvatar(man);
  a->Advance(0.1f);
  EXPECT_NEAR(Yaw(*man->FindBone("Hips")), 60.0f, 1e-3f);
  // Both models hang under the same figure, so this shows that the bones are looked up in the
  // avatar and not in the whole tree.
  EXPECT_NEAR(Yaw(*woman->FindBone("Hips")), 0.0f, 1e-3f);
  GameObject::Destroy(man->gameObject());
  app.Step();
  a->setEnabled(false);
  a->setAvatar(woman);
  a->setEnabled(true);
  // Looks up the bones again, now in the new avatar, and starts the state over: the time below is
  // 0.1, that of the last step alone.
  a->Rebind();
  a->Advance(0.1f);
  EXPECT_NEAR(Yaw(*woman->FindBone("Hips")), 60.0f, 1e-3f);
  EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-5f);  // restarted
}

TEST_F(AnimatorTest, CopiesPlayOnTheirOwnBones) {
  ctl->AddState("Run", Turn("Run", 1.0f, true, 45, 45));
  Animator* a = Make();
  a->SetInteger("none", 1);
  GameObject* copy = GameObject::Instantiate(figure);
  app.Step();
  auto* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetCurrentStateName(), "Run");
  // Reads the copy's own bone. The original's would show 45 too, so looking it up under `copy` is
  // what makes the check count.
  EXPECT_NEAR(Yaw(copy->FindChild("Hips")->transform()), 45.0f, 1e-3f);
}

}  // namespace
