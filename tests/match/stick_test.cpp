// The figures: running, the actions and their ignore rules, the animation
// states, the ragdoll cycle and the markers, in a small pitch scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "competitions/records/TeamDefinition.h"
#include "match/Ball.h"
#include "match/FigureModel.h"
#include "match/Game.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Stick.h"
#include "match/TestPitch.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/util/Random.h"

namespace {
// Drives one figure through a small pitch scene in steps of 0.02 s and checks its fields, animator
// and body parts. The fixture builds a new Application and scene for each test, registers the
// figure as number 5 and lets it stand for one step. Tests then give an order or write the fields
// directly, and step the application until a condition holds or the time runs out. Orders act on
// the state left by earlier ones, so many tests call doStand between orders.
constexpr float kStep = 0.02f;
using State = Stick::AnimationState;

class StickTest : public ::testing::Test {
 protected:
  // Static members outlive a test, so they are reset before the new scene is built. The fixed seed
  // makes random choices repeat from run to run.
  void SetUp() override {
    Game::ResetStatics();
    Random::InitState(7);
    scene = TestPitch::Build(app.world());
    game = scene.game;
    game->settings = MatchSettings{};
    // The settings hold the addresses of the fixture's teams, so a test can still change a team
    // later, as RoleChoosesTheBodyModel does with team2.isWoman.
    game->settings->selectedTeam1 = &team1;
    game->settings->selectedTeam2 = &team2;
    stick = FigureModel::BuildFigure("Strallik")->GetComponent<Stick>();
    stick->team = Game::Team::Team1;
    stick->KI = 5;
    // The slot has to match the 5 above: the marker tests write 5 into hasCtrl and passTarget to
    // mean this figure.
    game->stick[5] = stick;
    stick->doStand();
    app.Step(kStep);
  }
  // Steps before it asks, so at least one step passes even if the condition already holds. The
  // time is turned into whole steps: 2 seconds allow 100 of them. The lambda runs once per step,
  // which some tests use to count time or record positions.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      app.Step(kStep);
      if (done()) return true;
    }
    return false;
  }
  // Stricter than canRun: cheering, dancing, throw-ins, standing up and waiting must be over as
  // well, and the animation must be back in Stand.
  bool Idle() const {
    return stick->canRun() && !stick->chearJump && !stick->dance && !stick->throwin &&
           !stick->standup && !stick->waitMs && stick->animationState == State::Stand;
  }
  // World height of a point 0.22 along the head bone's own y axis, so it drops when the head
  // tilts. Tests add another 0.18 before they compare it with the full height of 2.2.
  float Head() const {
    return stick->animatedCharacter->boneHead->transform().TransformPoint({0, 0.22f, 0}).y;
  }

  // Declared first, so it is built before the members below and destroyed after them; scene, game
  // and stick point into its world.
  Application app;
  TeamDefinition team1, team2;
  TestPitch::Scene scene;
  Game* game = nullptr;
  Stick* stick = nullptr;
};
}  // namespace

TEST_F(StickTest, CreatedStandingWithItsPartsFound) {
  EXPECT_EQ(stick->ball, scene.ball);
  EXPECT_EQ(stick->game, game);
  EXPECT_EQ(stick->animatedCharacter, stick->animatedCharacterPlayer);
  EXPECT_NE(stick->animatedCharacterGoalieGirl, nullptr);
  EXPECT_NE(stick->grasParticleRun, nullptr);
  EXPECT_NE(stick->spriteRendererArrow, nullptr);
  // An inactive body collider and a kinematic body belong together: SetBodyColliderActive(true)
  // lifts both, as BodyColliderContacts shows.
  EXPECT_FALSE(stick->bodyCollider->activeSelf());
  EXPECT_TRUE(stick->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(stick->animatedCharacter->ragdollBodyParts.size(), 7u);  // trunk, arms, thighs, shins
  float mass = 0;
  for (Rigidbody* b : stick->animatedCharacter->ragdollBodyParts) mass += b->mass();
  EXPECT_NEAR(mass, 75.0f, 0.01f);
  EXPECT_TRUE(stick->IsAnimationRunning(State::Stand));
  // About 2.2 tall, feet on the turf.
  app.StepFrames(10, kStep);
  EXPECT_NEAR(Head() + 0.18f, 2.2f, 0.1f);
  auto* c = stick->animatedCharacter;
  // Either foot may be the lower one in the idle pose, hence the minimum. The foot's own origin
  // lies about 0.1 above the turf when the figure stands on it.
  EXPECT_NEAR(std::min(c->transformLeftFoot->transform().position().y,
                       c->transformRightFoot->transform().position().y),
              0.1f, 0.02f);
}

// Heights and markers have a quick path for a figure at the top of the scene and the
// general one for a figure below a moved, turned parent: both must put the feet on the
// turf and the markers under the figure.
TEST_F(StickTest, FeetOnTheTurfAndMarkersUnderneathWhereverTheFigureHangs) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().setPosition({3, 0, -2});
  holder->transform().setEulerAngles({0, 30, 0});
  // The order matters: the figure starts at the top of the scene and, once hung below the holder,
  // is never taken off again. The holder is moved and turned by 30 degrees, so a local position
  // mistaken for a world one would show.
  for (bool below : {false, true}) {
    if (below) stick->gameObject()->SetParent(holder);
    // Position and target are the same, so the figure stands; 30 steps (0.6 s) let the pose settle
    // before the feet are measured.
    stick->pos3d = stick->runTo = {4, 0, 6};
    app.StepFrames(30, kStep);
    auto* c = stick->animatedCharacter;
    EXPECT_EQ(stick->animationState, State::Stand) << below;
    EXPECT_NEAR(std::min(c->transformLeftFoot->transform().position().y,
                         c->transformRightFoot->transform().position().y),
                0.1f, 0.02f)
        << below;
    EXPECT_NEAR(Head() + 0.18f, 2.2f, 0.15f) << below;
    glm::vec3 marker = stick->visualParts->transform().position();
    EXPECT_NEAR(glm::distance(marker, stick->posShadow), 0.0f, 1e-4f) << below;
    EXPECT_NEAR(glm::distance(stick->transform().position(), stick->pos3d), 0.0f, 1e-4f) << below;
  }
}

TEST_F(StickTest, CopiesFindTheirOwnParts) {
  // Each pointer of the copy must lead into the copy's own tree. One left on the original would
  // make the copy move the other figure's parts.
  GameObject* copy = GameObject::Instantiate(stick->gameObject());
  auto* s2 = copy->GetComponent<Stick>();
  EXPECT_EQ(s2->animatedCharacter->gameObject()->parent(), copy);
  EXPECT_EQ(s2->visualParts->parent(), copy);
  EXPECT_EQ(s2->animator, copy->GetComponent<Animator>());
  EXPECT_EQ(s2->animatedCharacter->bodyHead->gameObject()->root(), copy);
  // Setting the current state again does nothing, so a copy must not inherit Stand: from Unknown,
  // its first state really takes effect.
  EXPECT_EQ(s2->animationState, State::Unknown);
}

TEST_F(StickTest, StandsWithinAQuarterAndRunsBeyond) {
  stick->pos3d = {0, 0, 0};
  stick->runTo = {0.2f, 0, 0};
  app.Step(kStep);
  EXPECT_EQ(stick->animationState, State::Stand);
  EXPECT_EQ(stick->run, 0);
  EXPECT_EQ(stick->pos3d.x, 0.0f);

  stick->runTo = {0.3f, 0, 0};
  app.Step(kStep);
  EXPECT_EQ(stick->animationState, State::Run);
  EXPECT_EQ(stick->run, 1);
  // The pace eases towards its goal as (goal + 4 * current) / 5. From rest with goal 0.18 the
  // first step gives 0.036, the second (0.18 + 0.144) / 5 = 0.0648.
  EXPECT_NEAR(stick->curSpeed, 0.18f / 5, 1e-5f);
  float c1 = stick->curSpeed;
  app.Step(kStep);
  EXPECT_NEAR(stick->curSpeed, (0.18f + 4 * c1) / 5, 1e-5f);
  // The rest is shorter than the step: put exactly on the target.
  stick->runTo = {stick->pos3d.x + 0.26f, 0, 0};
  // Eased once more this gives (0.18 + 1.2) / 5 = 0.276, which is beyond the remaining 0.26.
  // Without the cut at the target the figure would run past it.
  stick->curSpeed = 0.3f;
  app.Step(kStep);
  EXPECT_FLOAT_EQ(stick->pos3d.x, stick->runTo.x);
}

TEST_F(StickTest, StepLengths) {
  struct Case {
    bool dontRun, dontWalk;
    float defend;
    State anim;
    float c;
  };
  // dontRun alone means walking at 0.1, but together with dontWalk the figure runs at full pace.
  // Defending slows the run to 0.1 without changing the animation, unless dontWalk is set.
  const Case cases[] = {
      {false, false, 0, State::Run, 0.18f}, {true, false, 0, State::Walk, 0.1f},
      {true, true, 0, State::Run, 0.18f},   {false, false, 1, State::Run, 0.1f},
      {false, true, 1, State::Run, 0.18f},
  };
  for (const Case& c : cases) {
    stick->pos3d = {0, 0, 0};
    stick->runTo = {20, 0, 0};
    // With current and goal equal, easing leaves the pace unchanged, so one step is enough to tell
    // the goals apart. At 0.18 with a goal of 0.1 it would fall to 0.164.
    stick->curSpeed = c.c;  // already at pace: stays there
    stick->speed = 1;
    stick->dontRun = c.dontRun;
    stick->dontWalk = c.dontWalk;
    stick->defend = c.defend;
    app.Step(kStep);
    EXPECT_EQ(stick->animationState, c.anim) << c.dontRun << c.dontWalk << c.defend;
    EXPECT_NEAR(stick->curSpeed, c.c, 1e-5f) << c.dontRun << c.dontWalk << c.defend;
  }
}

TEST_F(StickTest, IgnoreRules) {
  stick->doKick(false);
  // An accepted kick changes the pace, so a pace still at 0.2 afterwards proves that the second
  // order was dropped as a whole.
  stick->curSpeed = 0.2f;
  stick->doKick(false);  // during a kick
  EXPECT_EQ(stick->kick, 1);
  EXPECT_FLOAT_EQ(stick->curSpeed, 0.2f);
  stick->doKick(true);  // a header order while the kick plays
  EXPECT_EQ(stick->kick, 1);
  EXPECT_EQ(stick->animationState, State::Kick);
  EXPECT_FALSE(stick->canRun());
  stick->doChear(0);  // cannot run: no cheering jump
  EXPECT_EQ(stick->chearJump, 0);
  EXPECT_EQ(stick->kick, 1);

  // The running kick does not block a dance, but a dance under way is not replaced by another one.
  stick->doDance(2);
  stick->doDance(3);
  EXPECT_EQ(stick->dance, 2);
  stick->doPass();
  stick->doPass();
  EXPECT_EQ(stick->pass, 1);
  // An accepted pass would start its timer afresh. The written 0.3 must survive, or repeated
  // orders could hold the figure in the pass.
  stick->timer = 0.3f;
  stick->doPass();
  EXPECT_FLOAT_EQ(stick->timer, 0.3f);

  stick->doFaint();
  EXPECT_EQ(stick->faint, 1);
  stick->doStand();  // fainting: ignored
  EXPECT_EQ(stick->faint, 1);
  stick->doFaint();
  EXPECT_EQ(stick->faint, 1);
  stick->active = false;
  EXPECT_FALSE(stick->canRun());
}

TEST_F(StickTest, KickAndHeaderChangeThePace) {
  stick->curSpeed = 0.1f;
  stick->doKick(false);
  EXPECT_NEAR(stick->curSpeed, 0.15f, 1e-6f);
  // Ends the kick; a header order given while it plays would be ignored, as IgnoreRules shows.
  // kick is 1 for a shot and 2 for a header.
  stick->doStand();
  stick->curSpeed = 0.1f;
  stick->doKick(true);
  EXPECT_NEAR(stick->curSpeed, 0.125f, 1e-6f);
  EXPECT_EQ(stick->kick, 2);
}

TEST_F(StickTest, EveryActionReturnsToStand) {
  struct Case {
    const char* what;
    std::function<void(Stick&)> order;
    float seconds;
  };
  // The seconds are upper limits for getting back to Stand, not the lengths of the actions. The
  // two dives put the target 3 to either side in z, so that both the mirrored and the plain clip
  // are played to the end.
  const Case cases[] = {
      {"kick", [](Stick& s) { s.doKick(false); }, 2},
      {"header", [](Stick& s) { s.doKick(true); }, 2},
      {"pass", [](Stick& s) { s.doPass(); }, 2},
      {"slide", [](Stick& s) { s.doSlide(); }, 3},
      {"stumble", [](Stick& s) { s.doTrip(false); }, 3},
      {"goalkeeper dive",
       [](Stick& s) {
         s.runTo = s.pos3d + glm::vec3(0, 0, 3);
         s.doGoalJump(1.5f);
       },
       3},
      {"dive to the other side",
       [](Stick& s) {
         s.runTo = s.pos3d + glm::vec3(0, 0, -3);
         s.doGoalJump(0);
       },
       3},
      {"receive", [](Stick& s) { s.doReceive(false); }, 1},
      {"receive with a jump", [](Stick& s) { s.doReceive(true); }, 2},
      {"cheering jump", [](Stick& s) { s.doChearJump(); }, 2},
      {"dance 1", [](Stick& s) { s.doChear(1); }, 4},
      {"dance 3", [](Stick& s) { s.doDance(3); }, 4},
      {"wait", [](Stick& s) { s.waitMs = 50; }, 1},
      {"stand up", [](Stick& s) { s.doStandUp(); }, 3},
  };
  for (const Case& c : cases) {
    stick->pos3d = {10, 0, 5};
    stick->runTo = stick->pos3d;
    // Clears what the previous row left behind. The three steps then bring the figure back to
    // Stand, so that the order starts from the same state in each row.
    stick->doStand();
    app.StepFrames(3, kStep);
    c.order(*stick);
    if (c.what != std::string("wait")) {
      EXPECT_FALSE(Idle()) << c.what;
    }
    app.Step(kStep);
    stick->runTo = stick->pos3d;  // orders may move the target; stop there
    EXPECT_TRUE(StepUntil([&] { return Idle(); }, c.seconds)) << c.what;
    // Jumps and dives lift pos3d.y; a leftover height would leave the figure hanging in the air
    // after the action.
    EXPECT_NEAR(stick->pos3d.y, 0.0f, 0.3f) << c.what;
  }
}

TEST_F(StickTest, ForwardTripReturnsToStand) {
  stick->runDir = {1, 0};
  // doTrip(true) picks the kind of fall at random, so seeds are tried until the forward one, 1,
  // comes up. doStand clears the previous attempt first. The assertion below fails if none of the
  // 49 seeds gives it.
  for (int seed = 1; seed < 50 && stick->trip != 1; ++seed) {
    Random::InitState(seed);
    stick->doStand();
    stick->doTrip(true);
  }
  ASSERT_EQ(stick->trip, 1);
  EXPECT_TRUE(stick->IsAnimationRunning(State::Tackle));
  stick->runTo = stick->pos3d;
  EXPECT_TRUE(StepUntil([&] { return Idle(); }, 3));
}

TEST_F(StickTest, StumbleTurnsBack) {
  stick->pos3d = {0, 0, 0};
  stick->runDir = {1, 0};
  stick->doTrip(false);
  EXPECT_EQ(stick->trip, 2);
  // The new target lies 5 behind the figure against its old direction: 0 - 5 * 1 = -5. runDir is
  // turned round with it; its second component is z.
  EXPECT_EQ(stick->runTo, glm::vec3(-5, 0, 0));
  EXPECT_EQ(stick->runDir, glm::vec2(-1, 0));
  app.StepFrames(5, kStep);
  EXPECT_LT(stick->pos3d.x, 0.0f);
  EXPECT_FLOAT_EQ(stick->curSpeed, 0.05f);
}

TEST_F(StickTest, HeaderBringsTheHeadToAboutThreeSevenAndOnlyJumpsOnce) {
  stick->doKick(true);
  float top = 0;
  for (int i = 0; i < 40; ++i) {
    app.Step(kStep);
    top = std::max(top, Head() + 0.18f);
    // The header animation outlasts the jump. Past 0.6 s the feet must be down while kick is still
    // 2, otherwise the figure would have taken off again within the same header.
    if (stick->timer > 0.6f && stick->kick == 2) {
      EXPECT_LT(stick->pos3d.y, 0.1f);
    }
  }
  EXPECT_NEAR(top, 3.7f, 0.25f);
}

TEST_F(StickTest, GoalJumpHeightAndMirror) {
  scene.ball->reset(0, 1.2f, 0);
  stick->pos3d = {-40, 0, 0};
  stick->runTo = {-40, 0, 2};
  // With height 0 the dive takes its height from the ball: 1.2 is used as it is, while the ball at
  // 5 below gives no more than 2.25. The side comes from runTo: a target towards positive z
  // mirrors the clip, one towards negative z does not.
  stick->doGoalJump(0);
  EXPECT_FLOAT_EQ(stick->goaljumpHeight, 1.2f);
  EXPECT_TRUE(stick->animator->GetBool("MirrorBodyBlock"));
  scene.ball->reset(0, 5, 0);
  // The first dive has to end before the second order, so that height and side are worked out
  // again.
  stick->doStand();
  stick->runTo = {-40, 0, -2};
  stick->doGoalJump(0);
  EXPECT_FLOAT_EQ(stick->goaljumpHeight, 2.25f);
  EXPECT_FALSE(stick->animator->GetBool("MirrorBodyBlock"));
  app.Step(kStep);
  EXPECT_EQ(stick->goaljump, 2);
  EXPECT_NEAR(stick->curSpeed, 0.0666f, 1e-4f);
  EXPECT_TRUE(stick->IsAnimationRunning(State::BodyBlock));
}

TEST_F(StickTest, AnimationStates) {
  stick->SetAnimationState(State::Dance, 2);
  EXPECT_EQ(stick->animator->GetCurrentStateName(), "Dancing2");
  EXPECT_EQ(stick->animator->GetInteger("DanceAnimation"), 2);
  stick->SetAnimationState(State::StandUp, 1);
  EXPECT_TRUE(stick->IsAnimationRunning("StandUpBack"));
  // Leaving the dance puts its number back to 0, so an old variant cannot steer the animator
  // later.
  EXPECT_EQ(stick->animator->GetInteger("DanceAnimation"), 0);
  stick->SetAnimationState(State::StandUp, 0);  // same state: nothing
  EXPECT_TRUE(stick->IsAnimationRunning("StandUpBack"));
  stick->SetAnimationState(State::Slide);
  EXPECT_TRUE(stick->IsAnimationRunning(State::Slide));
  stick->SetAnimationState(State::Stand);
  app.StepFrames(10, kStep);
  EXPECT_TRUE(stick->IsAnimationRunning(State::Stand));
}

TEST_F(StickTest, IdleVariantFollowsTheSituation) {
  // Goes through Slide because setting Stand while standing does nothing and would keep the old
  // variant. The two steps give the animator time to enter the state.
  auto idle = [&] {
    stick->SetAnimationState(State::Slide);
    stick->SetAnimationState(State::Stand);
    app.StepFrames(2, kStep);
    return stick->animator->GetInteger("IdleAnimation");
  };
  stick->holdingBall = true;
  EXPECT_EQ(idle(), 8);
  EXPECT_EQ(stick->animator->GetCurrentStateName(), "Stand8");
  stick->holdingBall = false;
  stick->_role = Game::Role::Goal;
  EXPECT_EQ(idle(), 9);
  // The goalkeeper role is still set, so only the restart can take variant 9 away. Five tries keep
  // the check from resting on a single choice.
  game->kickoff = 1;  // not concentrated while a restart is set up
  for (int i = 0; i < 5; ++i) EXPECT_LT(idle(), 8);
}

TEST_F(StickTest, ThrowInReleaseEventFromTheClip) {
  scene.ball->reset(0, 2.4f, 0);
  stick->pos3d = {0, 0, 0};
  stick->runTo = {0, 0, 1};
  stick->doThrowin();
  EXPECT_EQ(stick->runDir, glm::vec2(0, 1));
  // throwin goes from 1 to 2 through an event in the clip, not by an order, so the test has to let
  // the animation play until then.
  ASSERT_TRUE(StepUntil([&] { return stick->throwin == 2; }, 2));
  EXPECT_EQ(stick->animator->GetCurrentStateName(), "ThrowIn");
  // Stands in for a ball that has left the hands: low and 10 away. The next step sees this and
  // ends the throw-in.
  scene.ball->reset(0, 0.375f, 10);
  app.Step(kStep);
  EXPECT_EQ(stick->throwin, 0);
  stick->runTo = stick->pos3d;
  EXPECT_TRUE(StepUntil([&] { return Idle(); }, 1));
}

TEST_F(StickTest, TurningTakesTheShortWay) {
  struct Case {
    float now, target, speed, expected;
  };
  // Columns are current angle, target, step and result. From 170 to -170 is 20 degrees across 180,
  // so a step of 10 gives 180 and not 160. From 0 to 5 the step is cut to avoid overshooting, and
  // 400 counts as 40.
  for (Case c : {Case{170, -170, 10, 180}, Case{-170, 170, 10, -180}, Case{0, 5, 10, 5},
                 Case{350, 0, 10, 360}, Case{10, 400, 10, 20}}) {
    stick->doStand();
    stick->rotationFixed = true;
    stick->rot3dnow = c.now;
    stick->rot3d = c.target;
    stick->rot3dspeed = c.speed;
    app.Step(kStep);
    // Angles are compared modulo 360, since 180 and -180 are the same heading; adding 720 keeps
    // the argument of fmod positive for these cases.
    EXPECT_NEAR(std::fmod(stick->rot3dnow - c.expected + 720.0f, 360.0f), 0.0f, 1e-3f)
        << c.now << " " << c.target;
  }
}

TEST_F(StickTest, Bounds) {
  stick->pos3d = {60, 0, 40};
  stick->runTo = {-70, 0, -40};
  app.Step(kStep);
  EXPECT_LE(stick->pos3d.x, Game::MAXX);
  EXPECT_FLOAT_EQ(stick->runTo.x, -Game::MAXX);
  EXPECT_FLOAT_EQ(stick->runTo.z, -40);  // before the kick-off z is free
  // Once play has started, z is limited too, and the goalkeeper gets an x limit of its own,
  // 44.325, in place of MAXX.
  game->start = 1;
  stick->_role = Game::Role::Goal;
  app.Step(kStep);
  EXPECT_FLOAT_EQ(stick->runTo.x, -44.325f);
  EXPECT_FLOAT_EQ(stick->runTo.z, -Game::MAXZ);
}

TEST_F(StickTest, KnockedOverLiesAndStandsUp) {
  scene.ball->reset(0, 1, 0);
  // The ball moves along positive x, and the figure is thrown the same way: runDir becomes (1, 0).
  scene.ball->setAcceleration(20, 0, 0);
  stick->pos3d = {3, 0, 0};
  stick->doFaint();
  EXPECT_TRUE(stick->isPhysics());
  EXPECT_TRUE(stick->animatedCharacter->isRagdoll);
  EXPECT_FALSE(stick->animator->enabled());
  EXPECT_EQ(stick->runDir, glm::vec2(1, 0));
  EXPECT_NEAR(stick->curSpeed, 0.33f, 1e-5f);
  // Slightly more than the 5 seconds after which an outfield player counts as lying even if the
  // head never comes down.
  ASSERT_TRUE(StepUntil([&] { return stick->faint == 2; }, 5.1f));
  glm::vec3 lying{0.0f};
  ASSERT_TRUE(StepUntil(
      [&] {
        // Returns before recording on the step in which standing up begins, so lying keeps the
        // pelvis position from the last ragdoll step. That is the place where the figure must get
        // up.
        if (stick->standup == 1) return true;
        lying = stick->animatedCharacter->bodyPelvis->transform().position();
        return false;
      },
      0.6f));
  EXPECT_TRUE(stick->animator->enabled());
  EXPECT_FALSE(stick->animatedCharacter->isRagdoll);
  // It gets up where the body lay, and from the first frame of getting up the
  // limbs are around it (no ragdoll pose left under the moved figure).
  glm::vec3 at = stick->transform().position();
  EXPECT_LT(glm::length(glm::vec2(at.x - lying.x, at.z - lying.z)), 0.01f);
  EXPECT_FLOAT_EQ(stick->pos3d.x, at.x);
  for (Rigidbody* b : stick->animatedCharacter->ragdollBodyParts) {
    glm::vec3 d = b->transform().position() - at;
    EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 1.8f) << b->name();
  }
  // Either clip is right: which one plays depends on how the body came to rest.
  EXPECT_TRUE(stick->IsAnimationRunning("StandUpBack") ||
              stick->IsAnimationRunning("StandUpFront"));
  stick->runTo = stick->pos3d;
  EXPECT_TRUE(StepUntil([&] { return Idle(); }, 2.5f));
  EXPECT_NEAR(Head() + 0.18f, 2.2f, 0.25f);
}

TEST_F(StickTest, LiesDownAfterTheFallTimeEvenIfTheHeadStaysUp) {
  for (auto [role, limit] : {std::pair{Game::Role::Mid, 5.0f}, std::pair{Game::Role::Goal, 2.0f}}) {
    stick->_role = role;
    stick->doFaint();
    // Pin the body so that only the timer can end the fall.
    for (Rigidbody* b : stick->animatedCharacter->ragdollBodyParts) b->setIsKinematic(true);
    float t = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
          // StepUntil only reports success, so the lambda adds up the time itself to show that the
          // fall ended at the limit and not earlier.
          t += kStep;
          return stick->faint == 2;
        },
        limit + 1))
        << limit;
    EXPECT_NEAR(t, limit, 0.05f);
    // The parts must be free again for the second role. Waiting for standup to reach 1 and then 0
    // ends the cycle, as a new doFaint during the old one would be ignored.
    for (Rigidbody* b : stick->animatedCharacter->ragdollBodyParts) b->setIsKinematic(false);
    ASSERT_TRUE(StepUntil([&] { return stick->standup == 1; }, 0.6f));
    ASSERT_TRUE(StepUntil([&] { return stick->standup == 0; }, 3.0f));
  }
}

TEST_F(StickTest, RoleChoosesTheBodyModel) {
  struct Case {
    Game::Team team;
    Game::Role role;
    bool woman;
    const char* model;
  };
  const Case cases[] = {{Game::Team::Team1, Game::Role::Goal, false, "Goalie"},
                        {Game::Team::Team2, Game::Role::Def, true, "PlayerGirl"},
                        {Game::Team::Team2, Game::Role::Goal, true, "GoalieGirl"},
                        {Game::Team::Team1, Game::Role::Off, false, "Player"}};
  team2.isWoman = true;
  for (const Case& c : cases) {
    auto* s = FigureModel::BuildFigure("Strallik/test")->GetComponent<Stick>();
    // The team has to be set before setRole, which reads from it whether the figure is a woman and
    // picks one of four body models by that and the role.
    s->team = c.team;
    s->setRole(c.role);
    EXPECT_EQ(s->role(), c.role);
    EXPECT_EQ(s->isWoman, c.woman);
    EXPECT_EQ(s->animatedCharacter->gameObject()->name(), c.model);
    EXPECT_EQ(s->animator->avatar(), s->animatedCharacter->avatar);
    // Of the children that carry a character, exactly one may be active, or two bodies would be
    // drawn in the same place.
    int live = 0;
    for (GameObject* ch : s->gameObject()->children())
      live += ch->activeSelf() && ch->GetComponent<GameEngineAnimatedCharacter>();
    EXPECT_EQ(live, 1) << c.model;
    app.Step(kStep);
    // The body models that were not chosen are gone after a step, leaving three children.
    EXPECT_EQ(s->gameObject()->children().size(), 3u);  // the model, visual parts, body collider
  }
}

TEST_F(StickTest, Markers) {
  struct Case {
    const char* what;
    int players, ctrlPad, passTarget, kickoff, side;
    bool demo;
    Game::Team team;
    bool control, arrow;
    glm::vec4 color;
    float angle;
  };
  const glm::vec4 white(1), blue(0, 0, 1, 1);
  // A ctrlPad of -1 means no user holds the figure. The arrow needs control and no kick-off, and
  // turns by 180 degrees when team or side changes. A pass target gets a marker but no arrow, and
  // at a kick-off only with two users.
  const Case cases[] = {
      {"nobody's", 1, -1, -1, 0, -1, false, Game::Team::Team1, false, false, white, 0},
      {"controlled, side -1, team 1", 1, 0, -1, 0, -1, false, Game::Team::Team1, true, true, white,
       0},
      {"controlled, side -1, team 2", 1, 0, -1, 0, -1, false, Game::Team::Team2, true, true, white,
       180},
      {"controlled, side 1, team 2", 1, 0, -1, 0, 1, false, Game::Team::Team2, true, true, white,
       0},
      {"second user's colour", 2, 1, -1, 0, -1, false, Game::Team::Team1, true, true, blue, 0},
      {"pass target", 1, -1, 5, 0, -1, false, Game::Team::Team1, true, false, white, 0},
      {"pass target at a kick-off, one user", 1, -1, 5, 1, -1, false, Game::Team::Team1, false,
       false, white, 0},
      {"pass target at a kick-off, two users", 2, -1, 5, 1, -1, false, Game::Team::Team1, true,
       false, white, 0},
      {"controlled at a kick-off", 1, 0, -1, 1, -1, false, Game::Team::Team1, true, false, white,
       0},
      {"demo", 1, 0, -1, 0, -1, true, Game::Team::Team1, false, false, white, 0},
  };
  for (const Case& c : cases) {
    game->settings->players = c.players;
    game->settings->demo = c.demo;
    game->hasCtrl = {-1, -1, -1, -1, -1};
    if (c.ctrlPad >= 0) game->hasCtrl[c.ctrlPad] = 5;
    game->passTarget = c.passTarget;
    game->kickoff = c.kickoff;
    game->side = c.side;
    stick->team = c.team;
    app.Step(kStep);
    EXPECT_EQ(stick->controlShown, c.control) << c.what;
    EXPECT_EQ(stick->control->activeSelf(), c.control) << c.what;
    EXPECT_EQ(stick->arrowShown, c.arrow) << c.what;
    if (c.control) {
      EXPECT_EQ(stick->markerColor, c.color) << c.what;
    }
    if (c.arrow) {
      EXPECT_FLOAT_EQ(stick->arrowAngle, c.angle) << c.what;
    }
  }
}

TEST_F(StickTest, PassTargetPulsesAndArrowFollowsTheStick) {
  game->passTarget = 5;
  app.Step(kStep);
  // The marker of a pass target swings between 0 and 0.8 about every 0.31 s (2 * pi / 20). A
  // controlled figure's marker stays at 0.4, which is why passTarget is cleared next.
  EXPECT_NEAR(stick->controlAlpha, 0.4f + 0.4f * std::sin(20 * stick->life), 1e-5f);
  game->passTarget = -1;
  game->hasCtrl[0] = 5;
  game->side = -1;
  game->joyState[0].axis = {1, 0};  // joystick to the right
  game->joyState[0].buttonHeld = true;
  game->joyState[0].pressTime = 0.5f;
  app.Step(kStep);
  EXPECT_FLOAT_EQ(stick->controlAlpha, 0.4f);
  EXPECT_NEAR(stick->arrowAngle, 0.0f, 1e-4f);
  EXPECT_NEAR(stick->arrowScale.x, 3 + stick->scaleArrow.x, 1e-4f);
  EXPECT_NEAR(stick->arrowScale.y, stick->scaleArrow.y - 3, 1e-4f);
  game->joyState[0].axis = {0, 1};
  game->joyState[0].pressTime = 2.0f;  // stretch capped at 4
  app.Step(kStep);
  EXPECT_NEAR(stick->arrowAngle, -90.0f, 1e-4f);
  EXPECT_NEAR(stick->arrowScale.x, 4 + stick->scaleArrow.x - 2.5f, 1e-4f);
}

TEST_F(StickTest, BodyColliderContacts) {
  auto clip = std::make_shared<AudioClip>();
  // A silent clip is enough: the null audio device records what is played, and the volume is read
  // from that record below.
  clip->samples().assign(4410, 0.0f);
  scene.ball->audioClipBallStop = clip;
  auto* board = GameObject::Create("Board");
  board->transform().setPosition({3, 1, 10});
  auto* box = board->AddComponent<BoxCollider>();
  box->setSize({0.5f, 2, 6});
  box->materialName = "Bande";
  // Needed for any contact: by default the collider is inactive and the body kinematic. The board
  // is centred on z = 10, right across the figure's way to x = 10.
  stick->SetBodyColliderActive(true);
  EXPECT_FALSE(stick->GetComponent<Rigidbody>()->isKinematic());
  stick->pos3d = {0, 0, 10};
  stick->runTo = {10, 0, 10};
  app.Step(kStep);
  EXPECT_EQ(stick->colliding, 0);
  ASSERT_TRUE(StepUntil([&] { return stick->colliding > 0; }, 3));
  EXPECT_LT(stick->pos3d.x, 3.0f);  // the board holds it back
  auto* audio = dynamic_cast<NullAudioDevice*>(&app.audio());
  ASSERT_FALSE(audio->played().empty());
  EXPECT_FLOAT_EQ(audio->played().back().volume, 0.5f);
  stick->runTo = {-10, 0, 10};
  // The contact must be taken back when the figure runs away from the board, otherwise colliding
  // would stay above 0.
  EXPECT_TRUE(StepUntil([&] { return stick->colliding == 0; }, 3));
}

TEST_F(StickTest, PlaybackOnlyAdvancesTimers) {
  stick->runTo = {10, 0, 0};
  stick->OnPlayback(true);
  // A static flag, so it is put back below. While it is set the figure keeps its place although
  // its target is 10 away; only timers such as life go on, by 0.1 in five steps.
  Game::playbackModeActive = true;
  EXPECT_FALSE(stick->animator->enabled());
  float life = stick->life;
  glm::vec3 p = stick->pos3d;
  app.StepFrames(5, kStep);
  EXPECT_EQ(stick->pos3d, p);
  EXPECT_NEAR(stick->life, life + 5 * kStep, 1e-5f);
  Game::playbackModeActive = false;
  stick->OnPlayback(false);
  EXPECT_TRUE(stick->animator->enabled());
}

TEST_F(StickTest, TeamTextureHalfASecondAfterStart) {
  auto* s = FigureModel::BuildFigure("Strallik/2")->GetComponent<Stick>();
  s->team = Game::Team::Team2;
  s->teamTexture1 = std::make_shared<Texture>(2, 2);
  s->teamTexture2 = std::make_shared<Texture>(4, 4);
  // 20 steps are 0.4 s, still before the half second; ten more make 0.6 s. Until then the material
  // has no texture, and afterwards it has the one of the figure's own team.
  app.StepFrames(20, kStep);
  EXPECT_EQ(s->animatedCharacter->materials[0]->texture, nullptr);
  app.StepFrames(10, kStep);
  EXPECT_EQ(s->animatedCharacter->materials[0]->texture, s->teamTexture2);
}
