// The screens' view of the match: what it shows and the requests it takes.
#include "MatchFixture.h"

namespace {
// The screens reach the match through MatchView, and these tests use it the same way: they set the
// match's fields directly, then read the view's text, score and result or send it pause and replay
// requests. Replays and pauses are linked, since starting a replay pauses the match and ending it
// resumes. Requests may be repeated or come at the wrong moment without disturbing the live state.
constexpr float kSecond = 60.0f;  // Game::time runs in sixtieths of a game second
constexpr float kMinute = 3600.0f;

class MatchViewTest : public MatchFixture {};

TEST_F(MatchViewTest, ClockReadsMinutesSecondsAndTheDrawnStoppage) {
  StartMatch("GameModeQuickGame");
  MatchView& view = game->view();
  struct Case {
    float time;
    int32_t timeAdd;
    const char* text;
  };
  // 45 * 3600 + 7 * 60 = 162420 ticks read as 45:07. Seconds are padded to two digits and minutes
  // are not, and a stoppage of 0 leaves out the suffix.
  for (const Case& c :
       {Case{45 * kMinute + 7 * kSecond, 3, "45:07 +3"},
        Case{45 * kMinute + 7 * kSecond, 0, "45:07"}, Case{9 * kMinute + 5 * kSecond, 0, "9:05"},
        Case{kMinute - 1.0f, 0, "0:59"},  // a part second counts as none
        Case{120 * kMinute, 0, "120:00"}}) {
    Game::time = c.time;
    game->timeAdd = c.timeAdd;
    EXPECT_EQ(view.ClockText(), c.text);
  }
  game->isSkillgame = true;  // the course's clock: seconds with hundredths
  Game::time = 754.0f;
  EXPECT_EQ(view.ClockText(), game->getTimeAsString());
}

TEST_F(MatchViewTest, ShowsTheScoreAndTheStatisticsScreenGetsTheHandedOverResult) {
  StartMatch("GameModeQuickGame");
  MatchView& view = game->view();
  EXPECT_EQ(hud->match, &view);
  EXPECT_FALSE(view.Ended());
  game->stat_score = {0, 3, 1};
  game->stat_shots = {0, 7, 2};
  EXPECT_EQ(view.Score(), (std::array<int32_t, 3>{0, 3, 1}));
  EXPECT_EQ(view.Result().shots, (std::array<int32_t, 3>{0, 7, 2}));
  EXPECT_TRUE(view.Result().quickGame);
  game->endMatch = 1;
  // The first call ends the match but holds the statistics back. Only the second, with the timer
  // at 2.1, shows them.
  game->timer = 0.0f;
  game->endPeriodAndGame();
  EXPECT_TRUE(view.Ended());
  EXPECT_FALSE(hud->statsAfterGameShown);
  game->timer = 2.1f;
  game->endPeriodAndGame();
  ASSERT_TRUE(hud->statsAfterGameShown);
  // endPeriodAndGame ran twice, yet the result may be handed over only once.
  ASSERT_EQ(MatchServices::results().size(), 1u);
  const MatchResult& handed = MatchServices::results().front();
  EXPECT_EQ(hud->statsAfterGame.score, handed.score);
  EXPECT_EQ(hud->statsAfterGame.shots, handed.shots);
  EXPECT_EQ(hud->statsAfterGame.winner, 1);
  EXPECT_EQ(hud->statsAfterGame.team1, handed.team1);
}

TEST_F(MatchViewTest, PauseAndResumeAreSafeToRepeat) {
  StartMatch("GameModeQuickGame");
  MatchView& view = game->view();
  EXPECT_FALSE(view.Paused());
  view.Pause();
  // Pauses are not counted: one Resume ends both.
  view.Pause();
  EXPECT_TRUE(view.Paused());
  view.Resume();
  EXPECT_FALSE(view.Paused());
  view.Resume();
  EXPECT_FALSE(view.Paused());
  view.Pause();
  // A value other than zero, to show that ResumeAfterLesson resets the timer as well as ending the
  // pause.
  game->timer = 3.0f;
  view.ResumeAfterLesson();
  EXPECT_FALSE(view.Paused());
  EXPECT_EQ(game->timer, 0.0f);
}

TEST_F(MatchViewTest, AReplayStartedTwiceStillRestoresTheLiveMatch) {
  StartMatch("GameModeQuickGame");
  StepSeconds(1.5f);
  MatchView& view = game->view();
  ASSERT_TRUE(view.ReplaySupported());
  view.EndReplay();  // none running: nothing to restore
  EXPECT_FALSE(view.Paused());
  ball->reset(10.0f, 2.0f, 3.0f);
  view.StartReplay();
  EXPECT_TRUE(view.ReplayActive());
  EXPECT_TRUE(view.Paused());
  ball->transform().setPosition({-20.0f, 1.0f, 0.0f});  // what a replay frame would show
  Step();
  view.StartReplay();  // must not keep the replay's pose as the live one
  view.EndReplay();
  EXPECT_FALSE(view.ReplayActive());
  EXPECT_FALSE(view.Paused());
  // Exact equality, because the saved position is put back as it was and not recomputed.
  EXPECT_EQ(ball->position(), glm::vec3(10.0f, 2.0f, 3.0f));
}

TEST_F(MatchViewTest, NoReplayWhereTheModeDoesNotRecord) {
  StartMatch("GameModeQuickGame");
  // Switched off after the start, so the request itself has to look at the flag. It must not pause
  // either, or the match would stand still with no replay to end.
  game->isRecordingSupported = false;
  MatchView& view = game->view();
  view.StartReplay();
  EXPECT_FALSE(view.ReplayActive());
  EXPECT_FALSE(view.Paused());
}
}  // namespace
