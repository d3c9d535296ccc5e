// The ball: launch maths, the held ball, contacts, trail and the flights the
// AI relies on, launched for real on a small pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchPhysics.h"
#include "match/TestPitch.h"
#include "platform/app/Application.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"

namespace {
constexpr float kStep = 0.02f;  // one frame = one physics step

// The samples are silent, because the tests tell sounds apart by the clip's name and never listen
// to them.
AudioClipPtr Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples().assign(4410, 0.0f);
  return c;
}

// Counts the NetHit messages that reach the object it is added to; other messages add 0.
struct NetCounter : Component {
  int hits = 0;
  void OnMessage(std::string_view m) override { hits += m == "NetHit"; }
};

class BallTest : public ::testing::Test {
 protected:
  // Game's static state outlives a single test, so it is reset before the pitch is built. The
  // clips go in before the first step, so that the ball has them from then on.
  void SetUp() override {
    Game::ResetStatics();
    scene = TestPitch::Build(app.world());
    ball = scene.ball;
    ball->audioClipBallKick = Clip("kick");
    ball->audioClipBallBounce = Clip("bounce");
    ball->audioClipBallPole = Clip("pole");
    ball->audioClipBallNet = Clip("net");
    // One step lets the scene start up, and the list is cleared after it so that a test counts
    // just its own sounds.
    app.Step(kStep);
    audio()->ClearPlayed();
  }
  NullAudioDevice* audio() { return dynamic_cast<NullAudioDevice*>(&app.audio()); }
  // Counts the plays of a clip since the last ClearPlayed(). `volume` receives that of the latest
  // match and keeps its old value when there is none, so callers set it first or know that a match
  // exists.
  int Played(const std::string& name, float* volume = nullptr) {
    int n = 0;
    for (const auto& p : audio()->played())
      if (p.clip == name) {
        ++n;
        if (volume) *volume = p.volume;
      }
    return n;
  }
  // Goes through reset(), which also drops a hold and clears the hitPole and bounce flags, so one
  // test can launch the ball several times.
  void Place(glm::vec3 p) { ball->reset(p.x, p.y, p.z); }
  // Steps until `done` holds (checked after every physics step) or `seconds` pass.
  bool FlyUntil(const std::function<bool()>& done, float seconds = 4.0f) {
    // The limit counts steps, not real time: 4 seconds are 200 steps. `done` is first asked after
    // a step, so it never sees the state right after the launch.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      glm::vec3 before = ball->position();
      app.Step(kStep);
      // Set before `done` is asked, so that on return prev is the position one step before the
      // current one. HeightAtDistance interpolates between the two.
      prev = before;
      if (done()) return true;
    }
    return false;
  }
  // Height of the ball where its ground track crosses distance `d` from `from`.
  float HeightAtDistance(glm::vec3 from, float d) {
    auto dist = [&](glm::vec3 p) { return glm::length(glm::vec2(p.x - from.x, p.z - from.z)); };
    EXPECT_TRUE(FlyUntil([&] { return dist(ball->position()) >= d; }));
    glm::vec3 now = ball->position();
    // The crossing mostly falls between two steps. With d = 20, 19.8 before and 20.3 after, f is
    // 0.2 / 0.5 = 0.4, so the height is taken 40 % of the way. The lower limit keeps a ball that
    // did not move along the ground from dividing by zero.
    float f = (d - dist(prev)) / std::max(1e-4f, dist(now) - dist(prev));
    return prev.y + f * (now.y - prev.y);
  }

  Application app;
  TestPitch::Scene scene;
  Ball* ball = nullptr;
  glm::vec3 prev{0.0f};
};
}  // namespace

// Pins the exact velocity right after each launch, before any step lets gravity or drag change it.
// The pass of 30, for example, must leave at 20 + 22.5 - 11.25 = 31.25 along x and 15 up.
TEST_F(BallTest, LaunchVelocities) {
  struct Case {
    const char* what;
    std::function<void(Ball&)> launch;
    glm::vec3 expected;
  };
  // From (0, 0.375, 0) toward +x unless said otherwise.
  const Case cases[] = {
      {"shot", [](Ball& b) { b.shotTo(20, 0, 1, false, false); }, {30, 15, 0}},
      {"shot over the goal", [](Ball& b) { b.shotTo(20, 0, 1, false, true); }, {30, 25, 0}},
      {"header over the goal", [](Ball& b) { b.shotTo(0, -10, 0.5f, true, true); }, {0, 10, -15}},
      {"pass 30 away: d 25, lift +10",
       [](Ball& b) { b.passTo(30, 0, 1, false, false); },
       {20 + 22.5f - 0.75f * 15, 15, 0}},
      {"soft short pass", [](Ball& b) { b.passTo(5, 0, 0.5f, false, false); }, {14.5f, 0, 0}},
      {"pass to the head", [](Ball& b) { b.passTo(0, 10, 0.5f, true, false); }, {0, 8, 10 + 9 - 6}},
      {"lofted", [](Ball& b) { b.passHigh(0, 27.5f, 1); }, {0, 28, 18}},
      {"cross over 20", [](Ball& b) { b.passHeader(-20, 0); }, {-23, 26, 0}},
      {"cross clamped to 5", [](Ball& b) { b.passHeader(1, 0); }, {5, 24.1f, 0}},
      {"on its own spot goes straight up",
       [](Ball& b) { b.shotTo(0, 0, 1, false, false); },
       {0, 15, 0}},
  };
  for (const Case& c : cases) {
    // Put back for each case, since the targets are points on the pitch and the expected speeds
    // depend on how far the ball is from them.
    Place({0, 0.375f, 0});
    c.launch(*ball);
    glm::vec3 v = ball->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.what;
    EXPECT_FALSE(ball->rigid->isKinematic()) << c.what;
    EXPECT_EQ(ball->flyTime, 0.0f) << c.what;
    // dir must be non-zero exactly when the ball has pace along the ground. The launch on its own
    // spot goes straight up, so there both sides are false.
    EXPECT_EQ(glm::length(ball->dir) > 0.0f, glm::length(glm::vec2(v.x, v.z)) > 0.0f) << c.what;
  }
}

TEST_F(BallTest, KickSoundVolumes) {
  Place({0, 0.375f, 0});
  float volume = 0;
  ball->shotTo(20, 0, 0.02f, false, false);
  ASSERT_EQ(Played("kick", &volume), 1);
  // A shot of power 1 leaves at 30 along the ground; 0.02 of that is 0.6, the volume expected
  // here.
  EXPECT_NEAR(volume, 0.6f, 1e-4f);
  ball->shotTo(20, 0, 1, false, false);  // 30: full volume
  Played("kick", &volume);
  EXPECT_FLOAT_EQ(volume, 1.0f);
  ball->passTo(10, 0, 1, false, false);
  // The list has not been cleared since the two shots, so a count still at 2 shows that the pass
  // made no kick sound.
  EXPECT_EQ(Played("kick"), 2);
  ball->passHigh(10, 0, 1);
  Played("kick", &volume);
  EXPECT_FLOAT_EQ(volume, 0.25f);
}

// The preview has 60 points a second. Point 59 is 59/60 s ahead: x = 3 + 5.9 = 8.9 and z = -4 -
// 11.8 = -15.8. Height is left out, so y is 0 even for a ball that starts at 2 and rises.
TEST_F(BallTest, PreviewIsTheGroundTrackOfTheNextSecond) {
  Place({3, 2, -4});
  ball->setAcceleration(6, 10, -12);
  EXPECT_EQ(ball->preview[0], glm::vec3(3, 0, -4));
  EXPECT_NEAR(ball->preview[59].x, 3 + 59 * 6 / 60.0f, 1e-4f);
  EXPECT_NEAR(ball->preview[59].z, -4 - 59 * 12 / 60.0f, 1e-4f);
  EXPECT_EQ(ball->preview[30].y, 0.0f);
}

// From x = 25 the goal line at 45 is 20 away, so the height is read right where the bar is. The
// radius is added because the top of the ball has to pass below it.
TEST_F(BallTest, ShotFromTwentyPassesUnderTheBar) {
  Place({25, 0.375f, 0});
  ball->shotTo(45, 0, 1, false, false);
  float h = HeightAtDistance({25, 0, 0}, 20);
  EXPECT_LT(h + MatchPhysics::kBallRadius, Game::GOALY);
}

TEST_F(BallTest, ShotOverGoalClearsTheBar) {
  Place({25, 0.375f, 0});
  ball->shotTo(45, 0, 1, false, true);
  float h = HeightAtDistance({25, 0, 0}, 20);
  // Here the radius is subtracted: the underside of the ball has to clear the bar.
  EXPECT_GT(h - MatchPhysics::kBallRadius, Game::GOALY + 0.12f);
}

TEST_F(BallTest, HeadedCrossArrivesAtHeadHeight) {
  for (float d : {15.0f, 20.0f, 25.0f}) {
    Place({-10, 0.375f, 5});
    // The factors 0.6 and 0.8 form a direction of length 1, so the target is exactly d away: for
    // 15 it lies 9 along x and 12 along z.
    ball->passHeader(-10 + d * 0.6f, 5 + d * 0.8f);
    float h = HeightAtDistance({-10, 0, 5}, d);
    EXPECT_GE(h, 2.7f) << d;
    EXPECT_LE(h, 4.5f) << d;
  }
}

// Both cases aim at the same point 30 ahead and differ in power alone, which decides where the
// ball first bounces. At 1.3 the tolerance is 15 %, or about 4.1 either way.
TEST_F(BallTest, LoftedBallComesDownAboutTwentySevenAndAHalfAhead) {
  // The long ball of the on-ball AI: 27.5 ahead at its usual power.
  struct Case {
    float power, expected, tolerance;
  };
  for (Case c : {Case{1.3f, 27.5f, 0.15f * 27.5f}, Case{1.0f, 20.5f, 1.5f}}) {
    Place({-30, 0.375f, 0});
    ball->passHigh(0, 0, c.power);
    ASSERT_TRUE(FlyUntil([&] { return ball->bounce; })) << c.power;
    EXPECT_NEAR(ball->x() + 30, c.expected, c.tolerance) << c.power;
  }
}

TEST_F(BallTest, PassToTeamMateArrivesStoppable) {
  Place({0, 0.375f, 0});
  ball->passTo(0, 15, 0.8f, false, true);
  float maxH = 0;
  ASSERT_TRUE(FlyUntil([&] {
    // The peak is noted inside the condition because that runs after each step; reading the height
    // at the end would miss the top of the flight.
    maxH = std::max(maxH, ball->y());
    return ball->z() >= 15;
  }));
  EXPECT_LT(ball->y(), 3.0f);
  EXPECT_LT(maxH, 3.375f);  // a figure on the way could stop it too
}

TEST_F(BallTest, DroppedBallComesToRestAndRollingBallStops) {
  Place({0, 4, 0});
  int still = 0;  // steps in a row without movement: the top of a bounce is not rest
  // More than 25 still steps in a row means at least 0.52 s without movement; one faster step sets
  // the count back to 0.
  ASSERT_TRUE(FlyUntil(
      [&] { return (still = glm::length(ball->velocity()) < 0.01f ? still + 1 : 0) > 25; }, 10.0f));
  EXPECT_NEAR(ball->y(), MatchPhysics::kBallRadius, 0.02f);
  EXPECT_NEAR(ball->x(), 0.0f, 0.05f);

  Place({-20, 0.375f, 0});
  ball->setAcceleration(15, 0, 0);
  // FlyUntil takes a step first, so speed is that of the new launch and not what is left from the
  // ball at rest above.
  ASSERT_TRUE(FlyUntil([&] { return ball->speed < 0.05f; }, 20.0f));
  EXPECT_GT(ball->x() + 20, 5.0f);
  EXPECT_LT(ball->x() + 20, 40.0f);
}

// Each case drops the ball from just above the turf and checks three things together: the bounce
// flag, the bounce sound and the flying turf. A bounce needs both a hard landing and some time in
// the air; the turf and the loss of pace need a fast ball as well.
TEST_F(BallTest, TurfContacts) {
  struct Case {
    const char* what;
    float flyDelay;  // seconds the ball is held at its height first
    glm::vec3 velocity;
    bool bounce;
    bool cut;
  };
  const Case cases[] = {
      {"soft landing", 0.5f, {20, -3, 0}, false, false},
      {"hard but right after the launch", 0.0f, {20, -30, 0}, false, false},
      {"hard and slow: keeps its pace", 0.5f, {8, -20, 0}, true, false},
      {"hard and fast: cut to 60 %", 0.5f, {20, -20, 0}, true, true},
  };
  for (const Case& c : cases) {
    // Off the turf first, so that the landing is a new contact.
    Place({0, 2.0f, 0});
    app.Step(kStep);
    Place({0, 0.45f, 0});
    audio()->ClearPlayed();
    ball->setAcceleration(c.velocity.x, c.velocity.y, c.velocity.z);
    // Written directly, as if the ball had already flown that long, and after the launch so that
    // the launch cannot overwrite it.
    ball->flyTime = c.flyDelay;
    // The pace along the ground, x and z, from before the contact. The cut is measured against
    // this and not against what friction leaves.
    ball->accPrev = {c.velocity.x, c.velocity.z};
    // A soft landing never sets bounce, so upward movement ends the wait too. The result is
    // ignored, as the checks below decide.
    FlyUntil([&] { return ball->bounce || ball->velocity().y > 0; }, 1.0f);
    EXPECT_EQ(ball->bounce, c.bounce) << c.what;
    EXPECT_EQ(Played("bounce") == 1, c.bounce) << c.what;
    // Turf flies where a fast ball lands.
    EXPECT_EQ(!ball->grasParticle->particles().empty(), c.cut) << c.what;
    // Otherwise the particles of one case would still be there when the next one is checked.
    ball->grasParticle->Clear();
    // The cut replaces what turf friction left of the pace.
    if (c.cut) {
      // 0.6 x 20 = 12, within 0.3.
      EXPECT_NEAR(ball->accX(), 0.6f * c.velocity.x, 0.3f) << c.what;
    }
    if (c.bounce && !c.cut) {
      EXPECT_GT(ball->accX(), 0.0f) << c.what;
      EXPECT_LE(ball->accX(), c.velocity.x) << c.what;
    }
  }
}

TEST_F(BallTest, PostAndNetContacts) {
  // Sits on the goal object itself, as that is where the NetHit message is expected to arrive.
  auto* counter = GameObject::Find("Goal2")->AddComponent<NetCounter>();
  // Along the goal line into the left post of the goal at +45.
  Place({45, 1.0f, -8});
  ball->setAcceleration(0, 0, 20);
  ASSERT_TRUE(FlyUntil([&] { return ball->hitPole; }, 1.0f));
  EXPECT_EQ(Played("pole"), 1);

  // Into the back net.
  Place({40, 1.5f, 0});
  audio()->ClearPlayed();  // a ball low at the post may brush the side net too
  ball->setAcceleration(20, 0, 0);
  // The post was hit a moment ago; Place() has to have cleared the flag.
  EXPECT_FALSE(ball->hitPole);
  ASSERT_TRUE(FlyUntil([&] { return counter->hits > 0; }, 1.0f));
  float volume = 0;
  EXPECT_EQ(Played("net", &volume), 1);
  EXPECT_LE(volume, 1.0f);
}

// A non-zero fixedPos holds the ball: each step puts it there as a kinematic body, while its
// height climbs toward fixedHeight. dir and the roll follow from how far the ball was moved, since
// a held ball has no velocity of its own to take them from.
TEST_F(BallTest, HeldBallFollowsFixedPos) {
  Place({0, 0.375f, 0});
  app.Step(kStep);
  ball->fixedHeight = 1.0f;
  ball->fixedPos = {0.5f, 0.375f, 0};
  app.Step(kStep);
  EXPECT_TRUE(ball->rigid->isKinematic());
  // 0.375 + 0.2 = 0.575 after one step.
  EXPECT_NEAR(ball->y(), 0.575f, 1e-4f);  // 0.2 per step toward 1
  EXPECT_NEAR(ball->x(), 0.5f, 1e-4f);
  EXPECT_NEAR(ball->dir.x, 1.0f, 1e-4f);
  glm::quat before = ball->transform().rotation();
  // y is passed through unchanged, so the ball moves just along z and dir has to turn from x to z.
  ball->fixedPos = {0.5f, ball->fixedPos.y, 0.3f};
  app.Step(kStep);
  EXPECT_NEAR(ball->dir.z, 1.0f, 1e-4f);
  // The dot product of two equal rotations is 1 or -1, as q and -q are the same rotation, so its
  // absolute value falls below 1 only if the ball has turned.
  EXPECT_GT(1.0f - std::fabs(glm::dot(before, ball->transform().rotation())), 1e-3f);  // it rolled
  // Within 0.2 of the height it stays put.
  ball->fixedPos.y = 0.9f;
  app.Step(kStep);
  EXPECT_NEAR(ball->y(), 0.9f, 1e-4f);

  // Nobody writes the hold any more: free, not kinematic, falls.
  ball->fixedPos = glm::vec3(0.0f);
  app.Step(kStep);
  EXPECT_FALSE(ball->rigid->isKinematic());
  app.StepFrames(40, kStep);
  EXPECT_LT(ball->y(), 0.5f);
}

// reset() drops the hold at once but leaves the body kinematic; the next step sets it free. Code
// that launches the ball straight after a reset relies on the launch to free it.
TEST_F(BallTest, ResetLeavesKinematicUntilNextStep) {
  ball->fixedPos = {1, 1, 1};
  app.Step(kStep);
  ASSERT_TRUE(ball->rigid->isKinematic());
  // Set by hand, so that reset() has something to clear.
  ball->hitPole = ball->bounce = true;
  ball->reset(2, 0.375f, 3);
  EXPECT_TRUE(ball->rigid->isKinematic());
  EXPECT_FALSE(ball->hitPole || ball->bounce);
  EXPECT_EQ(ball->fixedPos, glm::vec3(0.0f));
  EXPECT_EQ(ball->trailTargetColor, glm::vec4(1.0f));
  app.Step(kStep);
  EXPECT_FALSE(ball->rigid->isKinematic());
}

TEST_F(BallTest, SunkBallIsLifted) {
  ball->reset(0, -0.3f, 0);
  app.Step(kStep);
  EXPECT_GE(ball->y(), 0.0f);
}

TEST_F(BallTest, TrailColourAndAlpha) {
  Place({-40, 0.375f, 0});
  ball->setAcceleration(60, 0, 0);
  app.Step(kStep);
  EXPECT_EQ(ball->trailTargetColor, glm::vec4(0.9f, 0.3f, 0.3f, 1));
  // The green part goes from 1 toward 0.3, so the first step takes off 0.08 x 0.7 = 0.056 and
  // leaves 0.944.
  EXPECT_NEAR(ball->trailColor.g, 1.0f - 0.08f * 0.7f, 1e-3f);  // 8 % of the way per step
  EXPECT_FLOAT_EQ(ball->trailAlpha, 1.0f);
  EXPECT_FLOAT_EQ(ball->trail->startColor.a, 1.0f);

  scene.game->out_ = static_cast<int>(Game::Out::Throwin1);
  // With the ball out of play the trail depends on the timer: still visible at 0.5, gone at 0.8.
  scene.game->timer = 0.5f;
  app.Step(kStep);
  EXPECT_GT(ball->trailAlpha, 0.0f);
  scene.game->timer = 0.8f;
  app.Step(kStep);
  EXPECT_EQ(ball->trailAlpha, 0.0f);

  scene.game->out_ = 0;
  Place({0, 0.375f, 0});
  ball->setAcceleration(10, 0, 0);
  app.Step(kStep);
  EXPECT_EQ(ball->trailTargetColor, glm::vec4(1.0f));
  // About 0.05 x 10 - 0.1 = 0.4. The same sum at 60 would give 2.9, which is why the fast ball
  // above stops at 1. The measured speed is used because a step may already have slowed the ball.
  EXPECT_NEAR(ball->trailAlpha, 0.05f * ball->speed - 0.1f, 1e-4f);
}

TEST_F(BallTest, ShadowsStayOnTheTurf) {
  Place({5, 3, -2});
  app.Step(kStep);
  for (GameObject* s : {ball->shadow1, ball->shadow2}) {
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->transform().position().x, ball->x(), 1e-4f);
    // The ball is at about 3, yet the shadow keeps to a fixed height just over the turf and to a
    // fixed rotation.
    EXPECT_FLOAT_EQ(s->transform().position().y, 0.05f);
    EXPECT_NEAR(std::fabs(glm::dot(s->transform().rotation(), ball->shadowRot1)), 1.0f, 1e-5f);
  }
}

TEST_F(BallTest, PlaybackFreezesTheBall) {
  Place({0, 2, 0});
  ball->OnPlayback(true);
  Game::playbackModeActive = true;
  EXPECT_TRUE(ball->rigid->isKinematic());
  EXPECT_FALSE(ball->trail->enabled());
  // Five ordinary steps would add to flyTime and let the ball drop from 2, so both must stay as
  // they are.
  float fly = ball->flyTime;
  app.StepFrames(5, kStep);
  EXPECT_EQ(ball->flyTime, fly);
  EXPECT_NEAR(ball->y(), 2.0f, 1e-4f);
  Game::playbackModeActive = false;
  ball->OnPlayback(false);
  EXPECT_FALSE(ball->rigid->isKinematic());
  EXPECT_TRUE(ball->trail->enabled());
}

TEST_F(BallTest, FastBallSpinsForwardUpToTheCap) {
  Place({0, 5, 0});
  ball->setAcceleration(0, 0, 30);
  app.Step(kStep);  // measures the speed
  app.Step(kStep);  // spins
  glm::vec3 w = ball->rigid->angularVelocity();
  EXPECT_LE(glm::length(w), 20.0f + 1e-3f);  // capped, then a step of angular drag
  // A velocity of (0, 0, 30) asks for a spin of 30 about x, which the cap brings to 20; drag then
  // takes a little off.
  EXPECT_GT(w.x, 19.0f);                     // (vz, 0, -vx): topspin about x for a ball along z
  // The new placement also has to take away the first ball's spin, as none may be left at the end.
  Place({0, 5, 0});
  ball->setAcceleration(10, 0, 0);  // at 15 or less: no spin
  app.StepFrames(2, kStep);
  EXPECT_LT(glm::length(ball->rigid->angularVelocity()), 1e-3f);
}
