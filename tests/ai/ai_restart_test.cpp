// Taking restarts: who gets the ball, how hard and where.
#include <cmath>

#include "AiFixture.h"

class AiRestartTest : public AiFixture {
 protected:
  // The neutral joypad (or user 0's) releases the pass button this frame.
  void Release(int pad = Joypad::kNeutral, int button = 1) {
    JoypadData& d = game->joypad->data[pad];
    (button == 1 ? d.button1 : d.button2) = Joypad::PUSH_END;
  }
};

TEST_F(AiRestartTest, KickOffGoesToThePartner) {
  Open();
  game->kickoff = 1;
  Put(9, 0.0f, 0.0f);
  Hold(9);
  Release();
  game->SpecialAI(9);
  EXPECT_EQ(game->kickoff, 0);
  EXPECT_EQ(game->getBall, 8);
  EXPECT_EQ(game->hadBall, 9);
  EXPECT_EQ(game->hasBall, -1);
  EXPECT_EQ(game->stat_passes[1], 1);
  EXPECT_EQ(game->stick[9]->pass, 1);
}

TEST_F(AiRestartTest, ComputerGoalKickPlaysAMateHalfTheTimeElseALongBallToTheCentre) {
  Open();
  int toMate = 0;
  const int n = 300;
  for (int k = 0; k < n; ++k) {
    const glm::vec3 p = game->stick[0]->basePos;
    Put(0, p.x, 6.0f);
    game->stick[0]->doStand();
    Hold(0);
    game->goalkick = 1;
    game->lastButtonPushed = 0;
    Release();
    game->SpecialAI(0);
    ASSERT_EQ(game->goalkick, 0);
    if (game->getBall >= 0) {
      ++toMate;
      EXPECT_GE(game->getBall, 1);
      EXPECT_LE(game->getBall, 10);
    } else {
      // Toward the centre line, lofted.
      EXPECT_LT(ball->velocity().x * p.x, 0.0f);
      EXPECT_GT(ball->velocity().y, 25.0f);
    }
  }
  EXPECT_GT(toMate, n * 0.4);
  EXPECT_LT(toMate, n * 0.6);
}

TEST_F(AiRestartTest, PenaltyAbovePowerOnePointThreeIsWiderAndRisesFaster) {
  Open();
  int hard = 0, wide = 0;
  for (int k = 0; k < 300; ++k) {
    Put(9, 35.0f, 0.0f);
    game->stick[9]->doStand();
    Hold(9);
    game->penalty = 1;
    game->penaltyStep = 1;
    game->timer = 1.0f;
    game->lastButtonPushed = 0;
    Release();
    game->SpecialAI(9);
    ASSERT_EQ(game->penaltyStep, 2);
    game->penaltyStep = 0;
    const glm::vec3 v = ball->velocity();
    if (game->stick[9]->kick == 0) continue;  // a placed pass
    const float power = glm::length(glm::vec2(v.x, v.z)) / 30.0f;
    const float aim = v.z / v.x * 10.0f;  // where it crosses x = 45
    if (power > 1.3f) {
      ++hard;
      EXPECT_NEAR(v.y, 15.0f * 1.75f, 0.01f);
      EXPECT_LE(std::fabs(aim), 1.5f * 3.75f + 0.01f);
      wide += std::fabs(aim) > 3.75f;
    } else {
      EXPECT_NEAR(v.y, 15.0f, 0.01f);
      EXPECT_LE(std::fabs(aim), 3.75f + 0.01f);
    }
  }
  EXPECT_GT(hard, 0);
  EXPECT_GT(wide, 0);
}

TEST_F(AiRestartTest, KeeperStaysCentralOnlyAgainstASoftPlacedPass) {
  Open(1, 1);  // user 0 plays team 1 and takes the penalty
  struct Case {
    bool user;
    bool central;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    for (int k = 0; k < 50; ++k) {
      Put(9, 35.0f, 0.0f);
      game->stick[9]->doStand();
      game->stick[11]->doStand();
      game->stick[11]->runTo.z = 7.0f;
      Hold(9);
      game->hasCtrl.fill(-1);
      if (c.user) game->hasCtrl[0] = 9;
      game->penalty = 1;
      game->penaltyStep = 1;
      game->timer = 1.0f;
      game->lastButtonPushed = 0;
      game->joypad->data[0].buttonPressTime = 0.0f;  // a tap: the softest pass
      Release(c.user ? 0 : Joypad::kNeutral, 1);
      game->SpecialAI(9);
      ASSERT_EQ(game->penaltyStep, 2);
      EXPECT_EQ(game->stick[11]->runTo.z == 0.0f, c.central) << c.user << " " << k;
      EXPECT_EQ(game->stick[11]->goaljump, 1);
    }
  }
}

TEST_F(AiRestartTest, UserCornerWithTheShootButtonIsHeadedToTheMostCentralMate) {
  Open(1, 1);
  const float s = S1();
  Clear(0);
  Put(5, 35.0f * s, 8.0f);
  Put(9, 38.0f * s, -2.0f);
  Put(10, 33.0f * s, 1.0f);  // the most central beyond 30
  Put(7, 44.5f * s, 24.5f);
  Hold(7);
  game->hasCtrl[0] = 7;
  game->corner = 10;
  game->header = false;
  Release(0, 2);
  game->SpecialAI(7);
  EXPECT_EQ(game->corner, 0);
  EXPECT_TRUE(game->header);
  EXPECT_EQ(game->getBall, 10);
  EXPECT_EQ(game->stat_corner[1], 1);
}

TEST_F(AiRestartTest, ShortThrowInEndsEvenWhenTheBallStaysNearTheThrower) {
  Open();
  Put(5, 0.0f, 24.0f);
  game->throwin = 24;
  game->hadBall = 5;
  game->hasBall = -1;
  game->stick[5]->throwin = 2;  // released, ball never 5 away
  ball->reset(1.0f, 0.375f, 23.0f);
  ball->flyTime = 0.5f;
  game->SpecialAI(0);
  EXPECT_EQ(game->throwin, 24);
  ball->flyTime = 1.1f;
  game->SpecialAI(0);
  EXPECT_EQ(game->throwin, 0);
  EXPECT_EQ(game->lastButtonPushed, 0);
}

// As in seed 131 of the demonstration: the taker, knocked down beside the
// spot, carried the ball away in the hands of his ragdoll and, standing on
// the spot again, could never reach it: the match waited for good.
TEST_F(AiRestartTest, ThrowInTakerKnockedDownBesideTheSpotGetsUpAndThrows) {
  Open();
  Put(13, 32.0f, -26.5f);
  game->updateSticksStep = [](Game&) {};
  Step(2);  // the body follows the figure
  game->updateSticksStep = nullptr;
  ball->reset(32.0f, 0.375f, -28.5f);  // he falls toward the spot
  game->stick[13]->doFaint();
  game->out_ = 21;
  game->outPos = {32.0f, 0.0f, -25.5f};
  game->prepareThrowin();
  ASSERT_EQ(game->hasBall, 13);
  int down = 0, heldWhileDown = 0, frames = 0;
  while (game->throwin == 21 && frames < 60 * 20) {
    Step();
    ++frames;
    const Stick* t = game->stick[13];
    if (t->faint || t->standup) {
      ++down;
      heldWhileDown += ball->isHeld();
    }
  }
  EXPECT_GT(down, 60);
  EXPECT_EQ(heldWhileDown, 0);
  ASSERT_EQ(game->throwin, 24) << "ball at " << ball->x() << " " << ball->z();
  EXPECT_EQ(game->stat_passes[2], 1);
  StepSeconds(3.0f);
  EXPECT_EQ(game->throwin, 0);
}

// The state the match above was left in: whatever took the ball out of the
// reach of a taker standing on his spot, it comes back to his feet.
TEST_F(AiRestartTest, ThrowInBallOutOfTheTakersReachIsPutBackAndThrown) {
  Open();
  game->out_ = 21;
  game->outPos = {32.03f, 0.0f, -25.4f};
  Put(12, 32.03f, -26.0f);
  game->prepareThrowin();
  ASSERT_EQ(game->hasBall, 12);
  game->stick[12]->pos3d = {31.83f, 0.0f, -30.07f};
  ball->reset(34.52f, 0.375f, -34.1f);
  int frames = 0;
  while (game->throwin == 21 && frames < 60 * 10) {
    Step();
    ++frames;
  }
  ASSERT_EQ(game->throwin, 24) << "ball at " << ball->x() << " " << ball->z();
  EXPECT_LT(frames, 60 * 4);  // the 2 s wait on the spot and the throw
}

// A corner of either side is headed by the same rule: a user by the shoot
// button, the computer (whose taker only releases the pass button) by chance.
TEST_F(AiRestartTest, CornerOfEitherSideIsHeadedByTheSameRule) {
  struct Case {
    int taker;
    bool user;
    int button;         // released: 1 pass, 2 shoot
    float headedShare;  // of the corners taken
  };
  const Case cases[] = {{7, false, 1, 0.75f}, {18, false, 1, 0.75f}, {7, true, 2, 1.0f},
                        {18, true, 2, 1.0f},  {7, true, 1, 0.0f},    {18, true, 1, 0.0f}};
  Open(1, 1);
  for (const Case& c : cases) {
    const bool team1 = c.taker <= 10;
    pp->playersTeam[0] = team1 ? GameTeam::Team1 : GameTeam::Team2;
    const int first = team1 ? 0 : 11;
    const float s = game->attackSign(c.taker);
    Clear(0);
    Clear(11);
    const int n = 200;
    int headed = 0;
    for (int k = 0; k < n; ++k) {
      Put(first + 5, 35.0f * s, 8.0f);
      Put(first + 9, 38.0f * s, -2.0f);
      Put(first + 10, 33.0f * s, 1.0f);  // the most central beyond 30
      // The taker a step from the ball: the decision comes first, the kick once he is there.
      Put(c.taker, 44.5f * s, 24.5f);
      game->stick[c.taker]->doStand();
      Hold(c.taker);
      Put(c.taker, 43.0f * s, 24.5f);
      game->hasCtrl.fill(-1);
      if (c.user) game->hasCtrl[0] = c.taker;
      game->corner = team1 ? 10 : 11;
      game->header = false;
      game->lastButtonPushed = 0;
      for (JoypadData& d : game->joypad->data) d.button1 = d.button2 = 0;
      game->joypad->data[0].joy = glm::vec2(0.0f);  // a centred stick finds nobody to pass to
      Release(c.user ? 0 : Joypad::kNeutral, c.button);
      game->SpecialAI(c.taker);
      ASSERT_NE(game->corner, 0) << c.taker;
      const bool decided = game->header;
      headed += decided;
      Put(c.taker, ball->x(), ball->z());
      game->SpecialAI(c.taker);
      ASSERT_EQ(game->corner, 0) << c.taker;
      if (decided) {
        EXPECT_EQ(game->getBall, first + 10) << c.taker;
      }
    }
    EXPECT_NEAR(static_cast<float>(headed) / n, c.headedShare, 0.08f)
        << "taker " << c.taker << (c.user ? " user" : " computer") << " button " << c.button;
  }
}
