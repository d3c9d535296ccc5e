// The clock, stoppage, periods, overtime, the shoot-out decision and the
// hand-off at the final whistle.
#include "MatchFixture.h"

#include "profile/Defs.h"
#include "profile/PartyPlayer.h"

namespace {
// Drives the match clock through whole scenes and checks when periods, the shoot-out and the match
// end, and what is handed on then. Cases set counters, scores and the static Game::time by hand,
// then run frames or call one step such as updateTime or endPeriodAndGame directly. A match that
// ends moves endMatch from 0 to 1 at the decision, to 2 once the result is handed over and to 3
// when the statistics show. The clock counts sixtieths of a game second, so a game minute is 3600
// units.
constexpr float kMinute = 3600.0f;

// Adds helpers that hold the match in open play, so that a case measures the clock and not the
// restarts.
class GameClockTest : public MatchFixture {
 protected:
  // Clears every restart and dead-ball flag, marks the period as started and leaves the ball with
  // nobody (-1). It needs a built scene, so it comes after StartMatch.
  void OpenPlay() {
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->goal = game->out_ = game->foul = 0;
    game->start = 1;
    game->hasBall = game->hadBall = -1;
  }
  // Runs the clock step alone for `frames` frames of 1/60 s (or paused).
  void Clock(int frames) {
    // Open play is restored after every frame, so a dead ball raised by one frame cannot slow the
    // clock in the next. The caller has to call OpenPlay itself before the first frame.
    for (int i = 0; i < frames; ++i) {
      Step();
      OpenPlay();
    }
  }
  int Count(const std::string& clip) { return Played(clip); }
};

// The clock has three speeds: 1350 units a real second in open play, 60 with a dead ball and none
// while paused.
TEST_F(GameClockTest, RunningPlayDeadBallAndPause) {
  StartMatch("GameModeQuickGame");  // 4 minutes for 90
  OpenPlay();
  Game::time = 0.0f;
  Clock(60);
  // 90 game minutes in 240 s: 22.5 game seconds per real second.
  EXPECT_NEAR(Game::time, 22.5f * 60.0f, 1.0f);
  Game::time = 0.0f;
  for (int i = 0; i < 30; ++i) {  // the same second at 30 frames per second
    // Thirty frames of double length must add the same 1350 units, 45 a frame instead of 22.5, so
    // the clock follows elapsed time and not the number of frames.
    app->Step(1.0f / 30.0f);
    OpenPlay();
  }
  EXPECT_NEAR(Game::time, 22.5f * 60.0f, 1.0f);
  Game::time = 0.0f;
  for (int i = 0; i < 60; ++i) {
    game->out_ = 1;  // dead ball
    // Restarts come due by this timer. Holding it at zero keeps the ball dead for the whole
    // second.
    game->timer = 0.0f;
    Step();
  }
  EXPECT_NEAR(Game::time, 60.0f, 0.5f);  // one game second per real second
  OpenPlay();
  const float before = Game::time;
  // The recorder's write position must stand still too, or a pause would leave idle frames in the
  // recording.
  const int recorded = Game::recorder->writePos;
  Game::SetPause(true);
  Clock(30);
  Game::SetPause(false);
  EXPECT_EQ(Game::time, before);
  EXPECT_EQ(Game::recorder->writePos, recorded);
}

TEST_F(GameClockTest, StoppageIsDrawnFirstAndEachHalfStartsAtFortyFive) {
  StartMatch("GameModeQuickGame");
  OpenPlay();
  // Ten units short of 45:00, so the first frame of 22.5 units passes the mark and draws the
  // stoppage, between 1 and 4 minutes. The half itself must go on.
  Game::time = 45 * kMinute - 10.0f;
  Clock(2);
  ASSERT_EQ(game->end, 0);
  ASSERT_GE(game->timeAdd, 1);
  ASSERT_LE(game->timeAdd, 4);
  const int add = game->timeAdd;
  EXPECT_EQ(game->end, 0);
  // From 30 units short, the first frame leaves 7.5 to go and the second overshoots by 15. The
  // clock is then set back to the exact end, which is why the check below compares for equality.
  Game::time = (45 + add) * kMinute - 30.0f;  // 22.5 units a frame
  audio()->ClearPlayed();
  Clock(1);
  EXPECT_EQ(game->end, 0);
  Clock(1);
  EXPECT_GE(game->end, 1);
  EXPECT_EQ(Game::time, (45 + add) * kMinute);
  EXPECT_EQ(Count("audioClipWhistle0"), 1);
  EXPECT_EQ(game->endMatch, 0);
  // The break: 10 s, then the second half from 45:00 exactly, ends changed.
  while (game->period == 1) Step();
  // The drawn stoppage is dropped at the change: the clock returns to 45:00 and timeAdd to 0, so
  // the second half can draw its own.
  EXPECT_EQ(game->period, 2);
  EXPECT_EQ(game->side, 1);
  EXPECT_EQ(Game::time, 45 * kMinute);
  EXPECT_EQ(game->timeAdd, 0);
  EXPECT_EQ(game->kickoff, 2);  // team 2 kicks off the second half
  EXPECT_FLOAT_EQ(game->stick[0]->basePos.x, 44.0f);
}

// The same end of a period leads on or ends the match, depending on the mode, the period and the
// score.
TEST_F(GameClockTest, EndOfPeriodsWithAndWithoutOvertime) {
  struct Case {
    const char* mode;
    int period;
    int score1, score2;
    bool over;  // the final whistle
  };
  const Case cases[] = {
      {"GameModeQuickGame", 2, 1, 1, false},  // level: overtime
      {"GameModeQuickGame", 2, 2, 1, true},
      {"GameModeQuickGame", 3, 2, 1, false},  // period 3 always goes on
      {"GameModeQuickGame", 4, 1, 1, false},  // level after 120: shoot-out
      {"GameModeQuickGame", 4, 1, 2, true},
      {"GameModeParty", 2, 1, 1, true},  // no overtime in party mode
      {"GameModeMultiplayer", 2, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " period " << c.period);
    // Each case needs a fresh scene and fresh services. The framework's own SetUp is closed by the
    // first pass, and its TearDown closes the last one.
    TearDown();
    SetUp();
    // The party player has to be chosen before the scene is built, so it is set in the tweak. The
    // other modes get it as well.
    StartMatch(c.mode, [](PlayerProfile& p) { p.partyPlayer = p.partyPlayers.front(); });
    OpenPlay();
    game->period = c.period;
    game->timeAdd = 1;
    game->stat_score = {0, c.score1, c.score2};
    // With timeAdd at 1, this puts the clock exactly on the end of the period, and a single
    // updateTime call without any frame is enough.
    Game::time = (Game::kPeriodStart[c.period] + 1) * kMinute;
    audio()->ClearPlayed();
    game->updateTime();
    EXPECT_EQ(game->end, 1);
    EXPECT_EQ(game->endMatch != 0, c.over);
    // Exactly one of the two whistles sounds: the end whistle for a finished match, the ordinary
    // one for a break.
    EXPECT_EQ(Count("audioClipWhistleEnd"), c.over ? 1 : 0);
    EXPECT_EQ(Count("audioClipWhistle0"), c.over ? 0 : 1);
  }
}

// The kick number counts both teams' kicks, odd ones by team 1. At 3-0 after six, team 2 has two
// kicks left and cannot level, but at 2-0 it still can. At 0-2 after seven, team 1 has one left.
TEST_F(GameClockTest, ShootoutDecisions) {
  StartMatch("GameModeShootout");
  struct Case {
    int kick;
    int score1, score2;
    bool over;
  };
  const Case cases[] = {
      {5, 3, 0, false},  // no decision within the first five kicks
      {6, 3, 0, true},   // team 2 cannot catch up any more
      {6, 2, 0, false},  {7, 0, 2, true},
      {9, 4, 3, false},  {10, 4, 4, false},  // level after ten: sudden death
      {11, 5, 4, false},                     // only after a pair
      {12, 5, 4, true},  {12, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kick " << c.kick << " " << c.score1 << "-" << c.score2);
    game->shootout = c.kick;
    // A decision sets endMatch and clears shootout, so both are set anew for each case.
    game->endMatch = game->end = 0;
    game->stat_score = {0, c.score1, c.score2};
    EXPECT_EQ(game->decideShootout(), c.over);
    EXPECT_EQ(game->endMatch == 1, c.over);
    EXPECT_EQ(game->shootout == 0, c.over);
  }
}

TEST_F(GameClockTest, ShootoutKicksReportTheirPairs) {
  StartMatch("GameModeShootout");
  for (int kick : {1, 2, 9, 10, 11, 12}) {
    SCOPED_TRACE(kick);
    game->shootout = kick;
    // In a shoot-out each kick is a period of its own, counted on from 4: kick 1 is period 5.
    game->period = 4 + kick;
    game->preparePenalty();
    game->penaltyStep = 2;
    // The penalty field holds the shooting team, so the same number in goal means that this team
    // scored.
    game->goal = game->penalty;  // scored
    game->handlePenalty();
    ASSERT_FALSE(hud->penaltyResults.empty());
    const MatchHud::PenaltyResult r = hud->penaltyResults.back();
    EXPECT_EQ(r.team, kick % 2 == 1 ? 1 : 2);
    EXPECT_TRUE(r.goal);
    // Both kicks of a pair share one index: 9 and 10 give 4, 11 and 12 give 5. Team 2's figures
    // follow team 1's by eleven, hence 9 and 20 as the cheering shooters.
    EXPECT_EQ(r.index, (kick - 1) / 2);
    EXPECT_EQ(game->chearer, kick % 2 == 1 ? 9 : 20);
  }
}

TEST_F(GameClockTest, ShootoutGoalsAreInTheHandedOverScore) {
  StartMatch("GameModeQuickGame");
  // 1-1 after 120 minutes, then the shoot-out's tenth kick.
  game->period = 14;
  // Kick 10 belongs to period 14, and both are set before preparePenalty sets up the kick.
  game->shootout = 10;
  game->preparePenalty();
  game->stat_score = {0, 1 + 4, 1 + 3};  // team 2 shoots: 4-3 in kicks
  game->penaltyStep = 2;
  ball->reset(46.0f, 1.0f, 0.0f);
  game->checkBall();  // team 2 scores: 4-4
  ASSERT_EQ(game->goal, 2);
  EXPECT_EQ(game->stat_score[2], 5);
  game->updateTime();
  EXPECT_EQ(game->endMatch, 0);  // level: on in pairs
  game->stat_score[1] += 1;      // say team 1 had scored one more
  game->updateTime();
  ASSERT_EQ(game->endMatch, 1);
  game->endPeriodAndGame();
  EXPECT_EQ(game->endMatch, 2);
  EXPECT_EQ(game->won, 1);
  SeasonManager::Trophy t1, t2, t3;
  // Without the kicks the match would be level at 1-1. A gold trophy in one of the three places
  // shows that the competition saw the winner.
  SeasonManager::Instance()->getTrophies(*pp->selectedGameModeDefinition, *pp->selectedTeam1, t1,
                                         t2, t3);
  EXPECT_TRUE(t1 == SeasonManager::Trophy::Gold || t2 == SeasonManager::Trophy::Gold ||
              t3 == SeasonManager::Trophy::Gold);
}

TEST_F(GameClockTest, TheFinalWhistleHandsOverOneResultValue) {
  StartMatch("GameModeQuickGame", [](PlayerProfile& p) { p.level = 2; });
  // Slot 0 of each statistic belongs to no team; 1 and 2 are the teams. The values differ between
  // the statistics, so a mixed-up field would show.
  game->stat_score = {0, 1, 3};
  game->stat_ball = {0, 40, 60};
  game->stat_shots = {0, 4, 9};
  game->stat_passes = {0, 20, 30};
  game->stat_passok = {0, 12, 25};
  game->stat_corner = {0, 1, 2};
  game->stat_penalty = {0, 0, 1};
  game->endMatch = 1;
  game->endPeriodAndGame();
  game->endPeriodAndGame();  // endMatch 2: nothing handed over again
  ASSERT_EQ(MatchServices::results().size(), 1u);
  const MatchResult& r = MatchServices::results().front();
  EXPECT_EQ(r.team1, pp->selectedTeam1);
  EXPECT_EQ(r.team2, pp->selectedTeam2);
  EXPECT_EQ(r.gameMode, pp->selectedGameModeDefinition);
  EXPECT_EQ(r.level, 2);
  EXPECT_EQ(r.score, (std::array<int32_t, 3>{0, 1, 3}));
  EXPECT_EQ(r.possession, (std::array<int32_t, 3>{0, 40, 60}));
  EXPECT_EQ(r.shots, (std::array<int32_t, 3>{0, 4, 9}));
  EXPECT_EQ(r.passes, (std::array<int32_t, 3>{0, 20, 30}));
  EXPECT_EQ(r.completedPasses, (std::array<int32_t, 3>{0, 12, 25}));
  EXPECT_EQ(r.corners, (std::array<int32_t, 3>{0, 1, 2}));
  EXPECT_EQ(r.penalties, (std::array<int32_t, 3>{0, 0, 1}));
  EXPECT_EQ(r.winner, 2);
  EXPECT_FALSE(r.shootout);
  EXPECT_TRUE(r.quickGame);
  EXPECT_FALSE(r.season || r.party || r.multiplayer || r.demo);
  EXPECT_TRUE(r.countsForScore());
  // The competition logic took it: a lost quick game is a silver trophy.
  SeasonManager::Trophy t1, t2, t3;
  SeasonManager::Instance()->getTrophies(*pp->selectedGameModeDefinition, *pp->selectedTeam1, t1,
                                         t2, t3);
  EXPECT_EQ(t1, SeasonManager::Trophy::Silver);
}

TEST_F(GameClockTest, APartyGoalCountsForThePlayerOnThePitchAndIsSaved) {
  StartMatch("GameModeParty", [](PlayerProfile& p) { p.partyPlayer = p.partyPlayers.front(); });
  PartyPlayer* player = pp->partyPlayer;
  ASSERT_NE(player, nullptr);
  OpenPlay();
  const std::filesystem::path store = dataDir / "gameData.plist";
  // The store is removed first, so finding it at the end proves that a goal wrote it.
  std::filesystem::remove(store);
  for (float x : {-46.0f, 46.0f}) {
    SCOPED_TRACE(x);
    // The first goal must be cleared before the second ball is placed. In the first half, x = -46
    // is a goal for team 2 and x = 46 one for team 1.
    game->goal = game->out_ = 0;
    const int self = player->goalsSelfRound(), other = player->goalsOtherRound();
    const int selfTotal = player->goalsSelfTotal(), otherTotal = player->goalsOtherTotal();
    ball->reset(x, 1.0f, 0.0f);
    game->checkBall();
    ASSERT_NE(game->goal, 0);
    const bool own = game->goal == 1;
    EXPECT_EQ(player->goalsSelfRound(), self + (own ? 1 : 0));
    EXPECT_EQ(player->goalsSelfTotal(), selfTotal + (own ? 1 : 0));
    EXPECT_EQ(player->goalsOtherRound(), other + (own ? 0 : 1));
    EXPECT_EQ(player->goalsOtherTotal(), otherTotal + (own ? 0 : 1));
  }
  EXPECT_EQ(player->goalsSelfRound() + player->goalsOtherRound(), 2);
  EXPECT_TRUE(MatchServices::results().empty());  // goals are not the final whistle
  EXPECT_TRUE(std::filesystem::exists(store));    // saved at the goal, not at the end
}

TEST_F(GameClockTest, PossessionAchievementFromSixtyNineAndAHalfPercent) {
  struct Case {
    int ball1, ball2;
    bool unlocked;
  };
  // 139 of 200 is 69.5 percent and unlocks, 347 of 500 is 69.4 and does not. With no possession
  // counted at all, nothing is unlocked.
  for (const Case& c : {Case{139, 61, true}, Case{347, 153, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.ball1 << "/" << c.ball2);
    TearDown();
    SetUp();
    StartMatch("GameModeQuickGame");
    game->stat_ball = {0, c.ball1, c.ball2};
    game->endMatch = 1;
    game->endPeriodAndGame();
    const auto& a = MatchServices::achievements();
    EXPECT_EQ(std::count(a.begin(), a.end(), Defs::achievementBallPossession), c.unlocked ? 1 : 0);
  }
}

TEST_F(GameClockTest, FinalWhistleHandsOverThenStatisticsAfterTwoSeconds) {
  StartMatch("GameModeQuickGame");
  OpenPlay();
  game->period = 2;
  game->timeAdd = 2;
  game->stat_score = {0, 2, 0};
  // This is 90 minutes plus the two of stoppage, so the very next frame ends the match and hands
  // it over.
  Game::time = 92 * kMinute;
  game->deltaTimeForAnalyticsSum = 1.0f;
  game->deltaTimeForAnalyticsCount = 58;  // 58 fps: reported as 55
  Step();
  EXPECT_EQ(game->endMatch, 2);
  EXPECT_EQ(game->won, 1);
  bool quality = false;
  for (const auto& e : MatchServices::events())
    if (e.name == "Quality") {
      quality = true;
      EXPECT_EQ(e.data.at("AvgFPS"), "55 FPS");
    }
  EXPECT_TRUE(quality);
  EXPECT_FALSE(hud->statsAfterGameShown);
  StepSeconds(2.1f);
  EXPECT_EQ(game->endMatch, 3);
  EXPECT_TRUE(hud->statsAfterGameShown);
  // The losers walk off, the break never ends.
  StepSeconds(12.0f);
  // Twelve seconds are longer than the ten-second break between halves, yet the period stays at 2.
  EXPECT_EQ(game->period, 2);
  EXPECT_TRUE(game->stick[15]->dontRun);
  EXPECT_FALSE(game->stick[5]->dontRun);
}

TEST_F(GameClockTest, TutorialClockStandsStill) {
  StartMatch("GameModeTutorial");
  OpenPlay();
  Game::time = 0.0f;
  Clock(60);
  EXPECT_EQ(Game::time, 0.0f);
}
}  // namespace

namespace {
// A whole shoot-out through the frame sequence: the test plays each kick
// (team 1 scores, team 2 misses) and the match ends after the sixth.
TEST_F(GameClockTest, ShootoutRunsKickByKickToTheDecision) {
  StartMatch("GameModeShootout");
  int kicks = 0;
  while (game->endMatch == 0 && kicks < 12) {
    const int kick = game->shootout;
    ASSERT_TRUE(app->StepUntil(
        [&] {
          // Figures are put on their targets at every poll, so the walk to the spot takes no time.
          // Step 1 means that the kick can be taken.
          Arrive();
          return game->penaltyStep == 1;
        },
        600));
    game->penaltyStep = 2;  // the shooter's kick
    const bool team1 = game->penalty == 1;
    // Both teams shoot at the same goal. At z = 0 the ball is in; at z = 10 it is far outside the
    // mouth, which ends at 3.75, and counts as a miss.
    ball->reset(46.0f, 1.0f, team1 ? 0.0f : 10.0f);
    ++kicks;
    // The wait also accepts the end of the match, because the deciding kick is followed by no
    // other.
    ASSERT_TRUE(app->StepUntil([&] { return game->shootout != kick || game->endMatch != 0; }, 600));
  }
  EXPECT_EQ(kicks, 6);
  EXPECT_GE(game->endMatch, 2);
  EXPECT_EQ(game->won, 1);
  EXPECT_EQ(game->stat_score[1], 3);
  EXPECT_EQ(game->stat_score[2], 0);
  ASSERT_EQ(hud->penaltyResults.size(), 6u);
  EXPECT_TRUE(hud->penaltyResults[4].goal);
  EXPECT_EQ(hud->penaltyResults[5].team, 2);
  EXPECT_FALSE(hud->penaltyResults[5].goal);
  EXPECT_EQ(hud->penaltyResults[5].index, 2);
}
}  // namespace
