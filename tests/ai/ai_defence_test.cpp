// Positions, pressing and winning the ball.
#include "AiFixture.h"
#include "match/GameEngineAnimatedCharacter.h"

class AiDefenceTest : public AiFixture {};

TEST_F(AiDefenceTest, DistanceTableQuantisesToATenthAndCapsAtTheLastRow) {
  Open();
  struct Case {
    float dx, dz, expected;
  };
  for (Case c : {Case{44.9f, 3.0f, 63.498f}, Case{44.8f, 3.0f, 44.90f}, Case{0.19f, 0.0f, 0.1f},
                 Case{3.0f, 4.0f, 5.0f}, Case{80.0f, 0.0f, 63.498f}}) {
    EXPECT_NEAR(game->distance(0.0f, 0.0f, c.dx, c.dz), c.expected, 0.02f) << c.dx << "," << c.dz;
    EXPECT_NEAR(game->distance(c.dx, c.dz, 0.0f, 0.0f), c.expected, 0.02f);
  }
}

TEST_F(AiDefenceTest, EasyWaitsFiveSecondsBeforePressingAndNeverSlides) {
  Open(0);
  const float s = S1();
  Clear(11);
  Put(9, 0.0f, 0.0f);
  Hold(9);
  Put(15, 3.0f * s, 0.0f);  // goal-side of the holder, within tackling range
  game->timeBall = 4.9f;
  for (int f = 0; f < 200; ++f) {
    game->Defend();
    game->Intercept(15);
  }
  EXPECT_EQ(game->stick[15]->defend, 0.0f);
  EXPECT_EQ(game->stick[15]->slide, 0);
  game->timeBall = 5.0f;
  // Pressing may still be withheld by the side's defence strength: a few frames.
  for (int f = 0; f < 100 && game->stick[15]->defend == 0.0f; ++f) game->Defend();
  EXPECT_GT(game->stick[15]->defend, 0.0f);
  EXPECT_NEAR(game->stick[15]->runTo.x, 5.0f * s * (1.0f - game->stick[15]->defend / 2.5f), 0.01f);
}

TEST_F(AiDefenceTest, HardDefenderSlidesSometimesNormalLessAndTeamMatesNever) {
  // Tackle chances per frame from pref_defense / 33.3, thinned by the level.
  Open();
  const float s = S1();
  Clear(11);
  Put(9, 0.0f, 0.0f);
  Hold(9);
  auto slides = [&](int level) {
    game->settings->level = level;
    int n = 0;
    for (int f = 0; f < 3000; ++f) {
      Put(15, 2.8f * s, 0.0f);
      game->stick[15]->slide = 0;
      game->Intercept(15);
      n += game->stick[15]->slide != 0;
    }
    return n;
  };
  const int hard = slides(2), normal = slides(1), easy = slides(0);
  EXPECT_GT(hard, 0);
  EXPECT_LT(normal, hard);
  EXPECT_EQ(easy, 0);

  Put(10, 0.0f, 0.0f);  // a team-mate right on the ball
  for (int f = 0; f < 100; ++f) game->Intercept(10);
  EXPECT_EQ(game->hasBall, 9);
  EXPECT_EQ(game->stick[10]->slide, 0);
  EXPECT_EQ(game->stick[10]->receive, 0);
}

TEST_F(AiDefenceTest, FastShotKnocksAnOutfielderOverButTheKeeperCatchesIt) {
  Open();
  const float s = S1();
  Clear(0);
  Clear(11);
  // A team-1 shot that an opponent's field player stands in.
  Put(14, 20.0f * s, 0.0f);
  game->hadBall = 9;
  ball->reset(20.0f * s, 0.5f, 0.0f);
  ball->setAcceleration(45.0f * s, 0.0f, 0.0f);
  ball->flyTime = 0.5f;
  ball->speed = 45.0f;
  game->Intercept(14);
  Stick* o = game->stick[14];
  EXPECT_TRUE(o->faint != 0 || o->trip != 0);
  EXPECT_LT(std::fabs(ball->velocity().x), 45.0f * 0.31f);
  EXPECT_EQ(game->hasBall, -1);
  EXPECT_EQ(game->lastTouch, 14);

  const glm::vec3 k = game->stick[11]->pos3d;
  game->hadBall = 9;
  ball->reset(k.x, 0.5f, k.z);
  ball->setAcceleration(45.0f * s, 0.0f, 0.0f);
  ball->flyTime = 0.5f;
  ball->speed = 45.0f;
  game->Intercept(11);
  EXPECT_EQ(game->hasBall, 11);
  EXPECT_EQ(glm::length(ball->velocity()), 0.0f);
}

TEST_F(AiDefenceTest, BallStoppedBehindAGoalLineIsPutBackToFortyFour) {
  Open();
  Clear(0);
  for (float x : {45.2f, -45.2f}) {
    const int keeper = (x * S1() > 0) ? 11 : 0;  // the keeper of that goal
    Put(keeper, x, 0.0f);
    game->hasBall = game->getBall = -1;
    game->hadBall = 9;
    ball->reset(x, 0.4f, 0.3f);
    ball->setAcceleration(1.0f, 0.0f, 0.0f);
    ball->flyTime = 2.0f;
    game->Intercept(keeper);
    EXPECT_EQ(game->hasBall, keeper);
    EXPECT_FLOAT_EQ(ball->x(), x > 0 ? 44.0f : -44.0f);
  }
}

TEST_F(AiDefenceTest, ForwardStaysLevelWithTheLastDefenderUnlessTheBallIsFurther) {
  Open();
  const float s = S1();
  for (int d = 12; d <= 15; ++d) Put(d, 10.0f * s, -15.0f + 10.0f * (d - 12));
  Put(6, -5.0f * s, 0.0f);
  Hold(6);  // a team-mate behind holds the ball: team 1 attacks
  for (int f = 0; f < 400; ++f) {
    Put(9, 9.0f * s, 0.0f);
    game->stick[9]->runTo = {30.0f * s, 0.0f, 0.0f};
    game->stick[9]->timerEvalRun = 0.31f;
    game->RunNoBall(9);
    ASSERT_LE(game->stick[9]->runTo.x * s, 9.5f + 1e-4f) << f;
  }
  // Nobody holds it and it lies beyond the defenders: the forward may go.
  game->hasBall = -1;
  ball->reset(20.0f * s, 0.375f, 0.0f);
  game->stick[9]->runTo = {30.0f * s, 0.0f, 0.0f};
  game->stick[9]->timerEvalRun = 0.31f;
  game->RunNoBall(9);
  EXPECT_GT(game->stick[9]->runTo.x * s, 10.0f);
}

TEST_F(AiDefenceTest, LooseBallChasersAreEachSidesNearestAndEqualKeepersBothGo) {
  Open();
  Clear(0);
  Clear(11);
  Put(0, -1.0f, 0.0f);
  Put(11, 1.0f, 0.0f);
  ball->reset(0.0f, 0.375f, 0.0f);
  ball->setAcceleration(0.0f, 0.0f, 0.001f);
  game->stick[0]->runTo = game->stick[11]->runTo = {5.0f, 0.0f, 5.0f};
  game->GoForBall();
  EXPECT_NEAR(game->stick[0]->runTo.x, 0.0f, 0.01f);
  EXPECT_NEAR(game->stick[11]->runTo.x, 0.0f, 0.01f);
  EXPECT_TRUE(game->stick[0]->dontWalk);
  // A keeper is dropped when the other side's chaser is strictly nearer.
  Put(11, 0.5f, 0.0f);
  game->stick[0]->runTo = {5.0f, 0.0f, 5.0f};
  game->GoForBall();
  EXPECT_FLOAT_EQ(game->stick[0]->runTo.x, 5.0f);
}

TEST_F(AiDefenceTest, AFigureKnockedOverIgnoresOrdersUntilItGetsUp) {
  // A tackle on a holder who already lies must not leave the body limp for good.
  Open();
  Stick* f = game->stick[20];
  f->doFaint();
  ASSERT_EQ(f->faint, 1);
  f->doTrip(true);
  f->doPass();
  f->doKick(false);
  f->doReceive(false);
  f->doSlide();
  f->doThrowin();
  f->doGoalJump(0.0f);
  f->doDance(1);
  EXPECT_EQ(f->faint, 1);
  EXPECT_EQ(f->trip + f->pass + f->kick + f->receive + f->slide + f->throwin + f->goaljump, 0);
  StepSeconds(8.0f);  // lies, gets up, stands
  EXPECT_EQ(f->faint, 0);
  EXPECT_FALSE(f->animatedCharacter && f->animatedCharacter->isRagdoll);
}
