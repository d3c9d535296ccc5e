// The referee: goals and outs by geometry, last touch and period; restart
// waits; the restart taker's release; fouls; post hits.
#include "MatchFixture.h"

#include "profile/Defs.h"

namespace {
using Out = Game::Out;

class GameRulesTest : public MatchFixture {
 protected:
  // Open play in the first half, nobody on the ball.
  void OpenPlay(int side = -1) {
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->goal = game->out_ = game->foul = 0;
    game->start = 1;
    game->side = side;
    game->hasBall = game->hadBall = game->getBall = -1;
    game->timer = 0.0f;
  }
  int WhistlesPlayed() {
    int n = 0;
    for (const auto& p : audio()->played()) n += p.clip.starts_with("audioClipWhistle");
    return n;
  }
};

TEST_F(GameRulesTest, GoalLineAndTouchLineGeometry) {
  StartMatch("GameModeQuickGame");
  struct Case {
    glm::vec3 ball;
    int goal;
    int out;
  };
  const int none = 0, gk2 = static_cast<int>(Out::Goalkick2), ti2 = static_cast<int>(Out::Throwin2),
            co2 = static_cast<int>(Out::Corner2);
  const Case cases[] = {
      {{45.375f, 1.0f, 0.0f}, 0, none},  // on the line: still in play
      {{45.5f, 3.0f, 3.75f}, 1, none},   // the mouth's corner is in
      {{45.5f, 3.0f, -3.75f}, 1, none},
      {{47.3f, 1.0f, 0.0f}, 1, none},   // the back of the goal is in
      {{47.4f, 1.0f, 0.0f}, 0, gk2},    // beyond it: out
      {{45.5f, 3.01f, 0.0f}, 0, gk2},   // over the bar
      {{45.5f, 1.0f, 3.76f}, 0, gk2},   // wide
      {{-45.5f, 1.0f, 0.0f}, 2, none},  // team 1's goal in the first half
      {{-46.0f, 1.0f, 10.0f}, 0, co2},
      {{0.0f, 0.0f, 25.25f}, 0, none},
      {{0.0f, 0.0f, -25.3f}, 0, ti2},
      {{46.0f, 0.0f, 26.0f}, 0, ti2},  // both lines at once: the touch line wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ball.x << "," << c.ball.y << "," << c.ball.z);
    OpenPlay();
    game->lastTouch = 3;  // team 1 played it
    BallAt(c.ball);
    EXPECT_EQ(game->goal, c.goal);
    EXPECT_EQ(game->out_, c.out);
    if (c.goal || c.out) {
      EXPECT_EQ(game->outPos, glm::vec3(c.ball.x, 0.0f, c.ball.z));
    }
  }
}

TEST_F(GameRulesTest, SideOfGoalAndRestartByPeriodAndLastTouch) {
  StartMatch("GameModeQuickGame");
  struct Case {
    int side;
    float x;
    float z;
    int touch;
    int goal;
    Out out;
  };
  const Case cases[] = {
      {-1, 46.0f, 0.0f, -1, 1, Out::None},  // first half: x > 0 is team 1's target
      {+1, 46.0f, 0.0f, -1, 2, Out::None},  // second half: the same goal is team 2's
      {+1, -46.0f, 0.0f, -1, 1, Out::None},
      {-1, 46.0f, 10.0f, 15, 0, Out::Corner1},  // team 2 put it over its own line
      {-1, 46.0f, 10.0f, 3, 0, Out::Goalkick2},
      {-1, -46.0f, 10.0f, 3, 0, Out::Corner2},
      {-1, -46.0f, 10.0f, 15, 0, Out::Goalkick1},
      {+1, 46.0f, 10.0f, 3, 0, Out::Corner2},  // second half: x > 0 is team 1's end
      {+1, 46.0f, 10.0f, 15, 0, Out::Goalkick1},
      {-1, 10.0f, 26.0f, 15, 0, Out::Throwin1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " x " << c.x << " touch " << c.touch);
    OpenPlay(c.side);
    game->lastTouch = c.touch;
    game->hadBall = c.touch;
    BallAt({c.x, 1.0f, c.z});
    EXPECT_EQ(game->goal, c.goal);
    EXPECT_EQ(game->out_, static_cast<int>(c.out));
  }
}

TEST_F(GameRulesTest, FirstTouchCountsAsTeamOne) {
  StartMatch("GameModeQuickGame");
  OpenPlay();
  game->lastTouch = -1;
  BallAt({46.0f, 1.0f, 10.0f});
  EXPECT_EQ(game->lastTouch, 0);
  EXPECT_EQ(game->out_, static_cast<int>(Out::Goalkick2));
}

TEST_F(GameRulesTest, NoOutsInSpaceModeOrDuringAShootout) {
  StartMatch("GameModeSpace");
  OpenPlay();
  BallAt({10.0f, 0.0f, 30.0f});
  EXPECT_EQ(game->out_, 0);
  TearDown();
  SetUp();
  StartMatch("GameModeShootout");
  game->penaltyStep = 2;
  BallAt({46.0f, 1.0f, 10.0f});
  EXPECT_EQ(game->out_, 0);
  EXPECT_EQ(game->goal, 0);
}

TEST_F(GameRulesTest, GoalCountsSoundsAndUnlocksAtNextKickoff) {
  StartMatch("GameModeQuickGame");
  OpenPlay();
  game->hadBall = 9;
  BallAt({46.0f, 1.0f, 0.0f});
  EXPECT_EQ(game->stat_score[1], 1);
  EXPECT_EQ(game->unlockAchievementAtNextKickoff, Defs::achievementFirstGoal);
  EXPECT_EQ(Played("audioClipCrowdGoal"), 1);
  for (Stick* s : game->stick) EXPECT_TRUE(s->dontRun);
  EXPECT_TRUE(MatchServices::achievements().empty());
  game->prepareKickoff();
  ASSERT_EQ(MatchServices::achievements().size(), 1u);
  EXPECT_EQ(MatchServices::achievements()[0], Defs::achievementFirstGoal);
  EXPECT_EQ(game->kickoff, 2);  // the side that conceded kicks off
  EXPECT_EQ(game->hasBall, 20);
}

// Three goals: the first-goal achievement at the kick-off after the first,
// the three-goals one at the kick-off after the third, nothing after the second.
TEST_F(GameRulesTest, GoalAchievementsUnlockAtTheFollowingKickoffs) {
  StartMatch("GameModeQuickGame");
  std::vector<std::vector<std::string>> afterEachKickoff;
  for (int i = 0; i < 3; ++i) {
    OpenPlay();
    game->hadBall = 9;
    BallAt({46.0f, 1.0f, 0.0f});
    ASSERT_EQ(game->stat_score[1], i + 1);
    const std::size_t before = MatchServices::achievements().size();
    game->prepareKickoff();
    afterEachKickoff.emplace_back(
        MatchServices::achievements().begin() + static_cast<std::ptrdiff_t>(before),
        MatchServices::achievements().end());
  }
  EXPECT_EQ(afterEachKickoff,
            (std::vector<std::vector<std::string>>{
                {Defs::achievementFirstGoal}, {}, {Defs::achievement3GoalsInGame}}));
}

TEST_F(GameRulesTest, PostHitFreesTheBall) {
  StartMatch("GameModeQuickGame");
  OpenPlay();
  game->hasBall = game->hadBall = 4;
  ball->reset(40.0f, 1.0f, 0.0f);
  ball->hitPole = true;
  game->checkBall();
  EXPECT_FALSE(ball->hitPole);
  EXPECT_EQ(game->lastTouch, 4);
  EXPECT_EQ(game->hasBall, -1);
  EXPECT_EQ(game->hadBall, -1);
  EXPECT_EQ(Played("audioClipCrowdAuuu"), 1);
}

TEST_F(GameRulesTest, RestartWaits) {
  StartMatch("GameModeQuickGame");
  struct Case {
    glm::vec3 ball;
    int touch;
    bool press;    // by the one user, who plays team 1
    float before;  // nothing restarts up to here
    float after;   // restarted by here
  };
  const Case cases[] = {
      {{46.0f, 1.0f, 0.0f}, 3, false, 14.9f, 15.1f},   // goal
      {{46.0f, 1.0f, 0.0f}, 3, true, 0.95f, 1.05f},    // goal, a press after 1 s
      {{10.0f, 0.0f, 26.0f}, 3, false, 0.95f, 1.05f},  // throw-in
      {{46.0f, 1.0f, 10.0f}, 3, false, 2.95f, 3.05f},  // goal kick
      {{46.0f, 1.0f, 10.0f}, 3, true, 2.95f, 3.05f},   // team 2's goal kick: team 1 cannot hurry it
      {{-46.0f, 1.0f, 10.0f}, 15, true, 0.95f, 1.05f},  // team 1's goal kick
      {{46.0f, 1.0f, 10.0f}, 15, true, 0.95f, 1.05f},   // team 1's corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ball.x << " press " << c.press);
    OpenPlay();
    game->lastTouch = game->hadBall = c.touch;
    BallAt(c.ball);
    ASSERT_TRUE(game->goal || game->out_);
    game->joypad->data[0].button1 = c.press ? 2 : 0;
    auto waiting = [&] { return game->goal != 0 || game->out_ != 0; };
    while (game->timer < c.before) {
      Step();
      ASSERT_TRUE(waiting()) << "restarted at " << game->timer;
    }
    while (game->timer < c.after && waiting()) Step();
    EXPECT_FALSE(waiting());
    game->joypad->data[0].button1 = 0;
  }
}

TEST_F(GameRulesTest, TakerReleaseAfterTwoSecondsForTheComputerTenForAHuman) {
  StartMatch("GameModeQuickGame");
  struct Case {
    Out out;
    int pad;        // the joypad the release goes to
    float release;  // seconds after arriving
  };
  for (const Case& c : {Case{Out::Corner2, Joypad::kNeutral, 2.0f}, Case{Out::Corner1, 0, 10.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.out));
    OpenPlay();
    game->out_ = static_cast<int>(c.out);
    game->outPos = {45.5f, 0.0f, 10.0f};
    game->prepareCorner();
    ASSERT_NE(game->corner, 0);
    game->joypad->data[c.pad].button1 = 0;
    const int taker = game->hasBall;
    EXPECT_EQ(game->ControllingUser(taker) >= 0, c.pad == 0);
    while (game->corner != 0 && game->timer < c.release + 1.0f) {
      game->stick[taker]->pos3d = game->stick[taker]->runTo;
      Step();
      const bool released = game->joypad->data[c.pad].button1 == Joypad::PUSH_END;
      if (game->timer <= c.release - 0.05f) {
        ASSERT_FALSE(released) << game->timer;
      } else if (game->timer > c.release + 0.05f) {
        ASSERT_TRUE(released) << game->timer;
      }
    }
    EXPECT_GT(game->timer, c.release);
    game->corner = 0;
  }
}

TEST_F(GameRulesTest, FoulWhistlesOnceThenPenalty) {
  StartMatch("GameModeQuickGame");
  OpenPlay();
  audio()->ClearPlayed();
  game->foul = 2;  // team 2 fouled in its area
  while (game->timer < 2.4f) Step();
  EXPECT_EQ(WhistlesPlayed(), 1);
  StepSeconds(0.2f);
  EXPECT_EQ(game->foul, 0);
  EXPECT_EQ(game->penalty, 1);
  EXPECT_EQ(game->hasBall, 9);
  // Team 1 attacks x > 0 in the first half.
  EXPECT_FLOAT_EQ(ball->x(), 35.0f);
  EXPECT_FLOAT_EQ(game->stick[11]->runTo.x, 44.0f);
}

TEST_F(GameRulesTest, APressSkipsTheWalkOnFromTheSecondHalf) {
  StartMatch("GameModeQuickGame");
  for (int period : {1, 2}) {
    SCOPED_TRACE(period);
    game->period = period;
    game->start = 0;
    game->prepareKickoff();
    game->stick[3]->pos3d = {0.0f, 0.0f, -40.0f};  // still walking on
    game->joypad->data[0].button1 = 2;
    Step();
    game->joypad->data[0].button1 = 0;
    EXPECT_EQ(game->stick[3]->pos3d == game->stick[3]->runTo, period == 2);
  }
}

TEST_F(GameRulesTest, KickoffWhistleStartsThePeriod) {
  StartMatch("GameModeQuickGame");
  Arrive();
  audio()->ClearPlayed();
  while (game->start == 0 && game->timer < 5.0f) {
    Arrive();
    Step();
  }
  EXPECT_EQ(game->start, 1);
  EXPECT_EQ(Played("audioClipWhistle0"), 1);
}
}  // namespace
