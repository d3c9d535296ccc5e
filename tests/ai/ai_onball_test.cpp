// The holder's choices, shots and long balls, headers and the keeper's hands.
#include <cmath>

#include "AiFixture.h"
#include "match/GameEngineAnimatedCharacter.h"

class AiOnBallTest : public AiFixture {};

TEST_F(AiOnBallTest, ShootsFromFortyAlwaysAndFromSeventeenNever) {
  Open();
  const float s = S1();
  Clear(11);
  struct Case {
    float X;
    bool shoots;
  };
  for (Case c : {Case{40.0f, true}, Case{17.0f, false}}) {
    int shots = 0;
    for (int k = 0; k < 200; ++k) {
      Put(9, c.X * s, 5.0f);
      Hold(9);
      game->timeBall = 0.0f;
      game->evalRun = 0.0f;
      shots += game->RunWithBall(9) == Game::SHOT_;
    }
    EXPECT_EQ(shots, c.shoots ? 200 : 0) << c.X;
  }
}

TEST_F(AiOnBallTest, PassesWhenEveryDribbleDirectionIsBlocked) {
  Open();
  const float s = S1();
  Clear(11);
  Put(9, 0.0f, 0.0f);
  // A ring of ten opponents five away: every fan target has one within 3.5.
  const float angles[10] = {0, 30, -30, 60, -60, 90, -90, 145, -145, 180};
  for (int i = 0; i < 10; ++i) {
    const float a = angles[i] * 3.14159265f / 180.0f;
    Put(12 + i, 5.0f * std::cos(a) * s, 5.0f * std::sin(a));
  }
  Hold(9);
  game->timeBall = -1.0f;  // too fresh on the ball for the time-based pass
  game->evalRun = 0.0f;
  EXPECT_EQ(game->RunWithBall(9), Game::PASS_);

  // With the ring gone the holder dribbles straight on instead.
  Clear(11);
  game->evalRun = 0.0f;
  EXPECT_EQ(game->RunWithBall(9), 0);
  EXPECT_NEAR(game->stick[9]->runTo.x, 7.5f * s, 0.01f);
}

TEST_F(AiOnBallTest, ShotFromThirtyFiveOutIsALongBallAndFromTwentyFiveAShot) {
  Open();
  const float s = S1();
  struct Case {
    float out;
    bool shot;
  };
  for (Case c : {Case{35.0f, false}, Case{25.0f, true}}) {
    Put(9, (45.0f - c.out) * s, 0.0f);
    Hold(9);
    game->timeBall = 1.0f;
    Stick* h = game->stick[9];
    h->doKick(false);
    h->timer = 0.2f;
    const int before = game->stat_shots[1];
    game->DoShotPass(9, 0);
    EXPECT_EQ(game->hasBall, -1) << c.out;
    EXPECT_EQ(game->getBall, c.shot ? 11 : -1) << c.out;
    EXPECT_EQ(game->stat_shots[1] - before, c.shot ? 1 : 0) << c.out;
    EXPECT_GT(ball->velocity().x * s, 0.0f) << c.out;
    if (!c.shot) {
      EXPECT_GT(ball->velocity().y, 25.0f);  // lofted
    }
  }
}

TEST_F(AiOnBallTest, KeeperHoldsOnlyBallsBelowThree) {
  Open();
  const glm::vec3 k = game->stick[11]->pos3d;
  struct Case {
    float height;
    bool held;
  };
  for (Case c : {Case{2.9f, true}, Case{3.2f, false}, Case{3.5f, false}}) {
    for (int n = 0; n < 20; ++n) {
      game->hasBall = -1;
      game->hadBall = 9;
      game->getBall = 11;
      game->goalieDelay = 10.0f;
      ball->reset(k.x, c.height, k.z);
      ball->setAcceleration(5.0f, 0.0f, 0.0f);
      ball->speed = 5.0f;  // slow: always a catch attempt
      game->RunReceive(11);
      EXPECT_EQ(game->hasBall == 11, c.held) << c.height;
    }
  }
}

TEST_F(AiOnBallTest, HeadedCrossIsHeadedAtGoalOnlyBetweenTwoSevenAndFourFive) {
  Open();
  const float s = S1();
  struct Case {
    float height;
    bool headed;
  };
  for (Case c : {Case{2.6f, false}, Case{2.8f, true}, Case{4.4f, true}, Case{4.6f, false}}) {
    Put(9, 38.0f * s, 0.0f);
    Stick* r = game->stick[9];
    r->doKick(true);
    r->timer = 0.35f;
    game->header = true;
    game->hasBall = -1;
    game->getBall = 9;
    ball->reset(38.0f * s, c.height, 0.0f);
    const int before = game->stat_shots[1];
    game->DoHeaderShot(9);
    EXPECT_EQ(game->stat_shots[1] - before, c.headed ? 1 : 0) << c.height;
    EXPECT_EQ(game->getBall, c.headed ? 11 : 9) << c.height;
    EXPECT_EQ(game->header, !c.headed) << c.height;
  }
}

TEST_F(AiOnBallTest, PassGoesAheadToARoleAtLeastTheHoldersAndCountsOnArrival) {
  Open();
  const float s = S1();
  Clear(0);
  Clear(11);
  Put(6, 0.0f, 0.0f);      // a midfielder holds it
  Put(2, 5.0f * s, 3.0f);  // a defender ahead: not a receiver in normal mode
  Put(7, 10.0f * s, 6.0f);
  Hold(6);
  game->timeBall = 1.0f;
  int toMid = 0, passes = 0;
  for (int k = 0; k < 40; ++k) {
    Put(6, 0.0f, 0.0f);
    game->stick[6]->doStand();
    Hold(6);
    game->DoShotPass(6, Game::PASS_);
    ++passes;
    toMid += game->getBall == 7;
    EXPECT_NE(game->getBall, -1);
  }
  EXPECT_EQ(toMid, passes);
  EXPECT_EQ(game->stat_passes[1], passes);
  // The receiver meets it: a completed pass, and the passer is remembered.
  game->getBall = 7;
  game->hadBall = 6;
  Stick* r = game->stick[7];
  r->doReceive(false);
  ball->reset(r->pos3d.x, 0.5f, r->pos3d.z);
  ball->setAcceleration(10.0f * s, 0.0f, 0.0f);
  game->RunReceive(7);
  EXPECT_EQ(game->hasBall, 7);
  EXPECT_EQ(game->lastPass, 6);
  EXPECT_EQ(game->stat_passok[1], 1);
}

// Both keepers rise into their dive (the scene's first figure once woke before
// the ball existed and dived flat on the turf), and while diving their
// stretched body stops a shot that the save's reach of 1 would miss.
TEST_F(AiOnBallTest, DivingKeepersRiseAndTheirBodyBlocksAShotOnlyWhileDiving) {
  Open();
  for (int k : {0, 11}) {
    Stick* g = game->stick[k];
    ASSERT_EQ(g->ball, ball) << k;
    GameEngineAnimatedCharacter* body = g->animatedCharacter;
    const float front = g->basePos.x > 0.0f ? -1.0f : 1.0f;  // toward the pitch
    game->updateSticksStep = [](Game&) {};                   // no AI: the dive alone
    Put(k, g->basePos.x, 0.0f);
    Step(10);
    EXPECT_FALSE(body->bodiesSolid());
    ball->reset(g->pos3d.x + 5.0f * front, 1.5f, 3.0f);
    g->runTo = {g->pos3d.x, 0.0f, 3.0f};
    g->doGoalJump(0.0f);
    Step(16);
    ASSERT_GT(g->goaljump, 0);
    EXPECT_GT(g->pos3d.y, 0.5f) << k;
    EXPECT_TRUE(body->bodiesSolid());
    // The head, stretched out sideways beyond the figure's spot.
    const glm::vec3 head = body->boneHead->transform().TransformPoint({0.0f, 0.22f, 0.0f});
    ASSERT_GT(std::fabs(head.z - g->pos3d.z), 1.1f) << k;
    game->hasBall = game->getBall = -1;
    game->hadBall = game->lastTouch = 9;
    ball->reset(head.x + 0.9f * front, head.y, head.z);
    ball->setAcceleration(-40.0f * front, 0.0f, 0.0f);
    Step(6);
    EXPECT_EQ(game->lastTouch, k);
    EXPECT_EQ(game->hadBall, -1);
    EXPECT_LT(-ball->velocity().x * front, 20.0f) << k;
    // Up again, the limbs leave the ball's way.
    Step(120);
    EXPECT_EQ(g->goaljump, 0);
    EXPECT_FALSE(body->bodiesSolid());
    game->updateSticksStep = nullptr;
  }
}

// Keeper 11 comes after every team-1 shooter in the figure order and keeper 0
// before every team-2 one; either way the reaction delay is counted from the
// frame after the shot, so both keepers react the same number of frames later.
TEST_F(AiOnBallTest, KeeperCountsHisDelayFromTheFrameAfterTheShotForEitherSide) {
  Open();
  // Equal keepers of the best kind: the delay is 0.1 s (0.2 now and then).
  game->pref_goalie[1] = game->pref_goalie[2] = 1.2f;
  struct Case {
    int shooter, keeper;
  };
  float delay[2] = {0.0f, 0.0f};
  int frames[2] = {0, 0};
  int n = 0;
  for (Case c : {Case{9, 11}, Case{20, 0}}) {
    // Everybody else on the halfway line, out of the shot's way.
    for (int i = 1; i < 22; ++i)
      if (i != 11) Put(i, 0.0f, -20.0f + 2.0f * static_cast<float>(i % 11));
    for (int k : {0, 11}) Put(k, game->stick[k]->basePos.x, 0.0f);
    const float s = game->attackSign(c.shooter);
    Put(c.shooter, 30.0f * s, 2.0f);
    Hold(c.shooter);
    game->getBall = -1;
    game->timeBall = 1.0f;
    Stick* h = game->stick[c.shooter];
    h->doKick(false);
    h->timer = 0.2f;
    Step();  // the shot's frame
    ASSERT_EQ(game->getBall, c.keeper) << c.shooter;
    delay[n] = game->goalieDelay;
    while (game->getBall == c.keeper && game->goalieDelay > 0.0f && frames[n] < 60) {
      Step();
      ++frames[n];
    }
    EXPECT_LE(game->goalieDelay, 0.0f) << c.shooter;
    ++n;
  }
  // Nothing counted in the shot's own frame, for either keeper.
  for (float d : delay)
    EXPECT_TRUE(std::fabs(d - 0.1f) < 1e-5f || std::fabs(d - 0.2f) < 1e-5f) << d;
  ASSERT_FLOAT_EQ(delay[0], delay[1]);
  EXPECT_EQ(frames[0], frames[1]);
}

// Running away is moving back from the goal a side attacks; standing still or
// running across is not, and the shot keeps its full power for either side.
TEST_F(AiOnBallTest, OnlyAHolderRunningBackShootsWeaklyForEitherSide) {
  Open();
  game->pref_offense[1] = game->pref_offense[2] = 1.0f;
  struct Case {
    glm::vec2 dir;  // in the attack frame: +x toward the attacked goal
    bool away;
  };
  const Case cases[] = {{{1.0f, 0.0f}, false},   {{0.0f, 0.0f}, false}, {{0.0f, 1.0f}, false},
                        {{0.05f, -1.0f}, false}, {{-1.0f, 0.0f}, true}, {{-0.6f, 0.8f}, true}};
  for (int who : {9, 20}) {
    const float s = game->attackSign(who);
    for (const Case& c : cases) {
      Put(who, 25.0f * s, 0.0f);
      Hold(who);
      game->timeBall = 1.0f;
      Stick* h = game->stick[who];
      h->doKick(false);
      h->timer = 0.2f;
      h->runDir = {c.dir.x * s, c.dir.y};
      game->DoShotPass(who, 0);
      ASSERT_EQ(game->hasBall, -1) << who;
      // min(1 + 0.8, 0.8 + 0.6) + 0.25 × 1: 1.65, three quarters of it running away.
      const float power = 1.65f * (c.away ? 0.75f : 1.0f);
      const glm::vec3 v = ball->velocity();
      EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 30.0f * power, 0.01f)
          << who << " runDir " << c.dir.x << "," << c.dir.y;
    }
  }
}

// A user's stick pointing out of the pitch steers toward the boards at most:
// the run target and the remembered run point stay inside MAXX and MAXZ, with
// or without the ball, a button held or not.
TEST_F(AiOnBallTest, UserSteeringOutwardKeepsItsTargetsInsideTheBounds) {
  Open(1, 1);
  const auto inside = [](glm::vec2 p) {
    return std::fabs(p.x) <= Game::MAXX && std::fabs(p.y) <= Game::MAXZ;
  };
  struct Case {
    bool holder;
    int button;  // pass button state in the frames: 0 up, 1 went down, then held
  };
  for (Case c : {Case{false, 0}, Case{true, 0}, Case{true, 1}}) {
    for (glm::vec2 corner :
         {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
      const int who = 5;
      Put(who, 52.0f * corner.x, 30.0f * corner.y);
      game->stick[who]->doStand();
      game->hasCtrl.fill(-1);
      game->hasCtrl[0] = who;
      game->joyRunTo.fill(glm::vec2(0.0f));
      if (c.holder)
        Hold(who);
      else
        game->hasBall = game->hadBall = -1;
      JoypadData& jd = game->joypad->data[0];
      jd.joy = corner;
      for (int frame = 0; frame < 3; ++frame) {
        jd.button1 = c.button == 0 ? 0 : frame + 1;
        game->HasCtrl(who, true);
        if (c.holder)
          game->RunWithBall(who);
        else
          game->RunNoBall(who);
        const glm::vec3 t = game->stick[who]->runTo;
        EXPECT_TRUE(inside({t.x, t.z})) << c.holder << " " << t.x << "," << t.z;
        EXPECT_TRUE(inside(game->joyRunTo[0]))
            << c.holder << " " << game->joyRunTo[0].x << "," << game->joyRunTo[0].y;
      }
      // Pushed against the boards, the figure runs along them, not through.
      EXPECT_GT(game->stick[who]->runTo.x * corner.x, 50.0f);
    }
  }
}
