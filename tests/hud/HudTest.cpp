// The overlay in a headless match scene: what its texts and marks show, and
// the lesson dialog holding the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchFixture.h"
#include "competitions/records/TeamDefinition.h"
#include "hud/Hud.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

// Checks the match overlay at two depths. Name formatting, lesson wording and shootout marks run
// as plain functions or on a bare MatchHud, mostly from tables of inputs and expected results. The
// scene cases start a match, fetch the overlay through Overlay(), alter the game's state directly
// and then read back label texts, colours and active flags. Labels fed from the game's state
// change when the overlay updates, so cases that alter that state step a frame or call Update()
// before looking. The pause flag is shared: the clock case sets it by hand, while an open lesson
// sets it and its OK button releases it.
TEST(HudShortName, SpacesBreakLinesBeforeUnderscoresBecomeSpaces) {
  // The first row fixes the order of the two replacements. "ab_cd ef" first becomes "ab_cd" and
  // "ef" on two lines, then the underscore turns into a space inside the first line. The other way
  // round, that new space would break the line too and give three lines.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ab_cd ef", "ab cd\nef"}, {"SWE", "SWE"},    {"NEW_ZEALAND", "NEW ZEALAND"},
      {"A B C", "A\nB\nC"},      {"_x_ ", " x \n"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Hud::ShortName(c.in), c.out) << c.in;
}

// Marks are indexed by team (1 or 2) and column (0 to 5), holding 0 for empty, 1 for scored and 2
// for missed. The pair number counts from 0 and stops at the last column, so pairs 5, 6 and 11 all
// land in column 5.
TEST(HudMarks, SixSlotsAndTheSixthReusedInSuddenDeath) {
  MatchHud hud;
  // Pairs 0 and 5 fill their own columns.
  hud.SetPenaltyResult(1, true, 0);
  hud.SetPenaltyResult(2, false, 0);
  EXPECT_EQ(hud.penaltyMarks[1][0], 1);
  EXPECT_EQ(hud.penaltyMarks[2][0], 2);
  hud.SetPenaltyResult(1, false, 5);
  hud.SetPenaltyResult(2, true, 5);
  EXPECT_EQ(hud.penaltyMarks[1][5], 2);
  EXPECT_EQ(hud.penaltyMarks[2][5], 1);
  // Kick 13: team 1's kick clears team 2's sixth mark, the earlier columns stay.
  hud.SetPenaltyResult(1, true, 6);
  // Pair 6 is the seventh pair, so its first kick is number 6 * 2 + 1 = 13. Team 1's miss from
  // pair 5 is overwritten by the goal, and team 2's column empties because its answer is still to
  // come.
  EXPECT_EQ(hud.penaltyMarks[1][5], 1);
  EXPECT_EQ(hud.penaltyMarks[2][5], 0);
  EXPECT_EQ(hud.penaltyMarks[1][0], 1);
  EXPECT_EQ(hud.penaltyMarks[2][0], 2);
  hud.SetPenaltyResult(2, false, 6);
  EXPECT_EQ(hud.penaltyMarks[2][5], 2);
  // Far into sudden death the same column is still the one used.
  hud.SetPenaltyResult(1, false, 11);
  EXPECT_EQ(hud.penaltyMarks[1][5], 2);
  // Team 1 opening another late pair clears the reply again, so the clearing is not limited to the
  // first reuse of the column.
  EXPECT_EQ(hud.penaltyMarks[2][5], 0);
  EXPECT_TRUE(hud.penaltyScoreShown);
  // Out-of-range reports change nothing.
  const auto before = hud.penaltyMarks;
  // Teams are numbered 1 and 2 and pairs start at 0. Each of these three calls breaks one limit
  // while its other arguments stay valid, so every bound is tested by itself.
  hud.SetPenaltyResult(0, true, 1);
  hud.SetPenaltyResult(3, true, 1);
  hud.SetPenaltyResult(1, true, -1);
  EXPECT_EQ(hud.penaltyMarks, before);
}

class HudSceneTest : public MatchFixture {
 protected:
  // The cast gives null when the scene's hud is of another type. EXPECT_NE records that without
  // stopping the test, which is why callers put the result in an ASSERT_TRUE before using it.
  Hud* Overlay() {
    auto* h = dynamic_cast<Hud*>(hud);
    EXPECT_NE(h, nullptr);
    return h;
  }
};

TEST_F(HudSceneTest, TheBugShowsTheTeamsScoreAndClock) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->overlay);
  ASSERT_TRUE(h->names[0] && h->names[1] && h->score[0] && h->score[1] && h->time);
  EXPECT_EQ(h->names[0]->text, Hud::ShortName(pp->selectedTeam1->nameShort));
  EXPECT_EQ(h->names[1]->text, Hud::ShortName(pp->selectedTeam2->nameShort));
  ASSERT_TRUE(h->teamColor1 && h->teamColor2);
  EXPECT_EQ(h->teamColor1->color, pp->GetTeamColor(0));
  EXPECT_EQ(h->teamColor2->color, pp->GetTeamColor(1));
  EXPECT_FALSE(h->hudPenalties->activeSelf());

  Game::SetPause(true);  // the clock stands while the case sets it
  // Team counts sit at indices 1 and 2, and index 0 belongs to neither team. The labels and
  // colours count from 0, so score[0] shows stat_score[1].
  game->stat_score = {0, 3, 12};
  const struct {
    int minutes, seconds, add;
    const char* shown;
  } clocks[] = {// Inside the first half, where the match leaves the stoppage alone.
                {9, 5, 0, "9:05"},
                {0, 0, 0, "0:00"},
                {44, 59, 0, "44:59"},
                {30, 41, 3, "30:41 +3"},
                {10, 0, 0, "10:00"}};
  for (const auto& c : clocks) {
    // Game::time counts sixtieths of a game second. For 9:05 this gives (9 * 60 + 5) * 60 + 30 =
    // 32730, or 545.5 seconds, and the label must drop the half instead of rounding up to 9:06.
    Game::time = float((c.minutes * 60 + c.seconds) * 60 + 30);  // half a second past
    game->timeAdd = c.add;
    Step();
    EXPECT_EQ(h->time->text, c.shown);
  }
  EXPECT_EQ(h->score[0]->text, "3");
  EXPECT_EQ(h->score[1]->text, "12");
}

TEST_F(HudSceneTest, ShootoutMarksAreDrawnInTheThemeColours) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->hudPenalties);
  const UiLayoutTheme& theme = UiLayoutTheme::Current();
  h->SetPenaltyResult(1, true, 0);
  h->SetPenaltyResult(2, false, 0);
  EXPECT_TRUE(h->hudPenalties->activeSelf());
  // Three colours stand for the three mark values: accent for scored, danger for missed and line
  // for a column with no kick yet.
  EXPECT_EQ(h->hudPenaltiesResult1[0]->color, theme.Color("@accent").value());
  EXPECT_EQ(h->hudPenaltiesResult2[0]->color, theme.Color("@danger").value());
  EXPECT_EQ(h->hudPenaltiesResult1[1]->color, theme.Color("@line").value());
  h->SetPenaltyResult(2, true, 5);
  h->SetPenaltyResult(1, false, 6);
  // Team 2's sixth mark was scored one call earlier. Team 1's kick in pair 6 empties it, so the
  // drawn colour has to fall back to the empty one as well as the stored value.
  EXPECT_EQ(h->hudPenaltiesResult2[5]->color, theme.Color("@line").value());
  EXPECT_EQ(h->hudPenaltiesResult1[5]->color, theme.Color("@danger").value());
  h->ShowPenaltyScore(false);
  EXPECT_FALSE(h->hudPenalties->activeSelf());
}

TEST_F(HudSceneTest, TheSkillGameShowsGoalsAndItsOwnTime) {
  StartMatch("GameModeSkillgame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->overlay);
  // The skill game has no opponent, so the two team name labels are reused as captions and the
  // second score and the separator are hidden.
  EXPECT_EQ(h->names[0]->text, "GOALS");
  EXPECT_EQ(h->names[1]->text, "TIME");
  EXPECT_FALSE(h->seperator->activeSelf());
  EXPECT_FALSE(h->score[1]->gameObject()->activeSelf());
  EXPECT_TRUE(h->score[0]->gameObject()->activeSelf());
  Game::time = 754.0f;
  Step();
  // The expected text is asked from the game, so the test holds the overlay to the mode's own time
  // format without repeating that format here.
  EXPECT_EQ(h->time->text, game->getTimeAsString());
  h->ShowWarning("+5 Seconds Penalty");
  EXPECT_TRUE(h->warningLabel->gameObject()->activeSelf());
  EXPECT_EQ(h->warningLabel->text, "+5 Seconds Penalty");
  h->HideWarning();
  EXPECT_FALSE(h->warningLabel->gameObject()->activeSelf());
}

TEST_F(HudSceneTest, ALessonHoldsTheMatchUntilOk) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->menuManager);
  StepSeconds(2.0f);
  // Play must be running before the lesson opens; otherwise the pause found later could not be put
  // down to the dialog.
  ASSERT_FALSE(Game::IsPause());
  h->ShowTutorDialog("WELCOME", "Hi there.", false);
  Step(30);
  auto* d = dynamic_cast<Dialog*>(h->menuManager->CurrentMenu);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->labelHeader->text, "WELCOME");
  EXPECT_EQ(d->labelText->text, "Hi there.");
  EXPECT_EQ(d->labelButtonLeft->text, "OK");
  EXPECT_TRUE(Game::IsPause());
  Joypad* joypad = h->joypad;
  ASSERT_NE(joypad, nullptr);
  EXPECT_TRUE(joypad->ignoreInput);
  const float clock = Game::time;
  Step(30);
  EXPECT_EQ(Game::time, clock);  // the clock stands while the lesson is open

  // A known value is set while the match is held, so a reading below 3 after the dialog closes
  // shows that the countdown is running again.
  game->timer = 3.0f;
  d->OnLeftButtonClicked();
  Step(30);
  EXPECT_FALSE(Game::IsPause());
  EXPECT_EQ(h->menuManager->CurrentMenu, nullptr);
  EXPECT_FALSE(joypad->ignoreInput);
  EXPECT_LT(game->timer, 3.0f);  // the lesson timer started again
}

TEST(HudLessons, WordsFollowTheWayTheUserPlays) {
  using T = MatchHud::TutorInfo;
  // The rows also fix which device wins: info1 with both flags set gives the controller text,
  // touch comes next, and the keyboard wording is used when neither is set.
  const struct {
    T info;
    bool controller, touch;
    const char* title;
    const char* starts;
  } cases[] = {
      {T::welcome, false, false, "WELCOME", "Hi there. I am your trainer"},
      {T::info1, true, true, "RUNNING", "Use the left stick or DPAD"},
      {T::info1, false, true, "RUNNING", "Use the left stick to define"},
      {T::info1, false, false, "RUNNING", "Use A,W,S,D or cursor keys"},
      {T::info2, false, true, "OFFENSE", "Use the PASS button"},
      {T::info2, false, false, "OFFENSE", "Use the CTRL or , key"},
      {T::info3, true, false, "DEFENSE", "Use the SWITCH button"},
      {T::info3, false, false, "DEFENSE", "Use the CTRL or . key"},
      {T::easyGame, false, false, "WELCOME", "You are playing the game with EASY"},
      {T::end, true, true, "", ""},
  };
  for (const auto& c : cases) {
    const Hud::Lesson l = Hud::LessonFor(c.info, c.controller, c.touch);
    EXPECT_EQ(l.title, c.title) << int(c.info);
    // With a start position of 0, rfind can match nowhere but at the beginning, so a result of 0
    // means the text has this prefix.
    EXPECT_EQ(l.text.rfind(c.starts, 0), 0u) << l.text;
  }
  EXPECT_EQ(Hud::LessonFor(T::info1, false, true).text,
            "Use the left stick to define the run and shot direction.\nIf you are using automatic "
            "running,\nthen simply touch the player you want to pass to.");
}

TEST_F(HudSceneTest, EachLessonShowsOncePerMatch) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->menuManager);
  StepSeconds(1.0f);
  // The return value tells whether the lesson was accepted: true the first time, false once it has
  // been shown in this match. The dialog itself is looked for some frames later.
  EXPECT_TRUE(h->ShowTutor(MatchHud::TutorInfo::welcome));
  Step(20);
  EXPECT_EQ(h->tutorDialogTitle, "WELCOME");
  auto* d = dynamic_cast<Dialog*>(h->menuManager->CurrentMenu);
  ASSERT_NE(d, nullptr);
  d->OnLeftButtonClicked();
  Step(30);
  ASSERT_EQ(h->menuManager->CurrentMenu, nullptr);
  // Asked again: no second dialog.
  EXPECT_FALSE(h->ShowTutor(MatchHud::TutorInfo::welcome));
  // These frames give a wrongly queued dialog time to appear before the test concludes that none
  // came.
  Step(20);
  EXPECT_EQ(h->menuManager->CurrentMenu, nullptr);
  EXPECT_FALSE(Game::IsPause());
  // The next one still comes, in the keyboard's words.
  EXPECT_TRUE(h->ShowTutor(MatchHud::TutorInfo::info1));
  Step(20);
  EXPECT_EQ(h->tutorDialogTitle, "RUNNING");
  EXPECT_EQ(h->tutorDialogText.rfind("Use A,W,S,D", 0), 0u);
  EXPECT_TRUE(Game::IsPause());
}

TEST_F(HudSceneTest, TheReplayButtonWaitsForSixtyRecordedFrames) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->buttonRecord);
  MatchView& view = game->view();
  ASSERT_TRUE(view.ReplaySupported());
  bool sawHidden = false, sawShown = false;
  for (int frame = 0; frame < 400; ++frame) {
    Step();
    // The overlay decides before the recorder adds the current frame. With 60 frames stored it
    // hides the button, then the recorder makes it 61, hence the bound of 61 in the hidden branch.
    const bool shown = h->buttonRecord->gameObject()->activeSelf();
    // Never with 60 frames or fewer; at most a frame late (the recorder runs after the overlay).
    if (shown)
      EXPECT_GT(view.RecordedFrames(), 60);
    else
      EXPECT_LE(view.RecordedFrames(), 61);
    sawHidden |= !shown;
    sawShown |= shown;
  }
  // Both states must have occurred within the 400 frames, or one of the two bounds above would
  // never have been tested.
  EXPECT_TRUE(sawHidden && sawShown);
  // A kick-off starts the recording over: hidden again.
  Game::recorder->Reset();
  Step();
  EXPECT_FALSE(h->buttonRecord->gameObject()->activeSelf());
}

TEST_F(HudSceneTest, TheActionButtonsFollowTheSideWithTheBall) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->labelButton1 && h->labelButton2);
  // -1 means not found yet; the loop keeps the lowest index of each team and skips slots without a
  // stick.
  int team1 = -1, team2 = -1;
  for (int i = 0; i < 22; ++i)
    if (Stick* s = game->stickAt(i)) {
      if (s->team == Game::Team::Team1 && team1 < 0) team1 = i;
      if (s->team == Game::Team::Team2 && team2 < 0) team2 = i;
    }
  ASSERT_GE(team1, 0);
  ASSERT_GE(team2, 0);
  // hasBall holds a stick index, not a team number. Update() is called directly so that no match
  // step can hand the ball to someone else before the labels are read.
  game->hasBall = team2;
  h->Update();
  EXPECT_EQ(h->labelButton1->text, "SWITCH");
  EXPECT_EQ(h->labelButton2->text, "SLIDE");
  game->hasBall = -1;  // nobody: they stay
  h->Update();
  EXPECT_EQ(h->labelButton1->text, "SWITCH");
  game->hasBall = team1;
  h->Update();
  EXPECT_EQ(h->labelButton1->text, "PASS");
  EXPECT_EQ(h->labelButton2->text, "SHOOT");
}
