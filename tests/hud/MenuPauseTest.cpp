// The pause menu and the statistics screen after the final whistle.
#include <gtest/gtest.h>

#include "HudKeyboardFixture.h"
#include "competitions/records/TeamDefinition.h"
#include "hud/MenuPause.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/MenuManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/GameStore.h"

// Checks the pause menu's number texts, then the menu itself in a running match. The scene cases
// play some frames, open the menu with the P key or through ShowStatsAfterGame(), step until it is
// current and compare its labels and buttons. The same MenuPause object serves as pause menu and
// as statistics screen, told apart by its location and by which buttons are shown. Leaving goes
// through the resume button, which ends the pause, or through the back button, which ends the
// pause and loads the menu scene after a delay. A touch variant covers the stored controls
// setting.
TEST(MenuPauseTexts, PossessionRoundsHalfUpAndPassesTruncate) {
  // The share is own / (own + other), rounded half up: 1 against 7 is 12.5 percent and shows 13%.
  // An empty total and a negative count both give 0%, so there is no division by zero.
  const struct {
    int own, other;
    const char* shown;
  } possession[] = {{0, 0, "0%"},   {2, 1, "67%"}, {1, 2, "33%"}, {1, 1, "50%"},
                    {1, 0, "100%"}, {0, 5, "0%"},  {-3, 1, "0%"}, {1, 7, "13%"}};
  for (const auto& c : possession)
    EXPECT_EQ(MenuPause::PossessionText(c.own, c.other), c.shown) << c.own << "/" << c.other;
  // Here the fraction is cut off: 2 of 3 is 66.6 and shows 66%. The last row shows why that
  // matters, since 999999 of 1000000 stays at 99% and 100% is kept for a full record.
  const struct {
    int passes, completed;
    const char* shown;
  } completed[] = {{3, 2, "66%"},  {0, 0, "0%"},  {-2, 1, "0%"},
                   {3, 3, "100%"}, {7, 1, "14%"}, {1000000, 999999, "99%"}};
  for (const auto& c : completed)
    EXPECT_EQ(MenuPause::PassesCompletedText(c.passes, c.completed), c.shown)
        << c.passes << "/" << c.completed;
}

namespace {
class MenuPauseTest : public HudKeyboardFixture {
 protected:
  MenuPause* Menu() {
    EXPECT_NE(hud->menuPause, nullptr);
    return hud->menuPause;
  }
  GameEngineMenuManager* Manager() { return hud->menuManager; }
  // A button counts as shown only when its parents are active too, so one inside a hidden panel is
  // not shown. A null button counts as hidden.
  static bool Shown(Button* b) { return b && b->gameObject()->activeInHierarchy(); }
};

TEST_F(MenuPauseTest, OpensPausedWithBothTeamsStatistics) {
  app->StepFrames(200);
  Game::SetPause(true);  // the counts stand while the case sets them
  game->stat_score = {0, 2, 1};
  // 2000 of 3000 is 66.7 percent and 1000 of 3000 is 33.3, so a few extra counts for the holder
  // leave the rounded 67% and 33% unchanged.
  game->stat_ball = {0, 2000, 1000};  // large: the holder may count on for a frame or two
  game->stat_shots = {0, 9, 4};
  game->stat_passes = {0, 3, 0};
  game->stat_passok = {0, 2, 0};
  game->stat_corner = {0, 5, 0};
  game->stat_penalty = {0, 0, 1};
  Tap(Key::P);
  app->StepFrames(20);
  MenuPause* m = Menu();
  ASSERT_TRUE(m);
  ASSERT_EQ(Manager()->CurrentMenu, m);
  EXPECT_TRUE(Game::IsPause());
  EXPECT_EQ(m->location, "MenuPause");
  const struct {
    // A reference to the menu's own array, so each row reads the labels the menu really filled.
    std::array<Text*, 2>& texts;
    const char* team1;
    const char* team2;
  } rows[] = {{m->goals, "2", "1"},    {m->possession, "67%", "33%"},     {m->shots, "9", "4"},
              {m->passes, "3", "0"},   {m->passesCompleted, "66%", "0%"}, {m->corners, "5", "0"},
              {m->penalties, "0", "1"}};
  for (const auto& r : rows) {
    ASSERT_TRUE(r.texts[0] && r.texts[1]);
    EXPECT_EQ(r.texts[0]->text, r.team1);
    EXPECT_EQ(r.texts[1]->text, r.team2);
  }
  // The menu shows the full team name, where the overlay uses the shortened one.
  EXPECT_EQ(m->teams[0]->text, PlayerProfile::Instance()->selectedTeam1->nameTeam);
  EXPECT_TRUE(Shown(m->buttonResume));
  EXPECT_TRUE(Shown(m->buttonBack));
  // No touch screen: no controls button.
  EXPECT_FALSE(Shown(m->buttonShowControls));

  // Resume is the pause toggle.
  m->buttonResume->onClick.front()();
  app->StepFrames(30);
  EXPECT_FALSE(Game::IsPause());
  EXPECT_EQ(Manager()->CurrentMenu, nullptr);
  EXPECT_FALSE(hud->joypad->ignoreInput);
}

TEST_F(MenuPauseTest, AfterTheFinalWhistleItIsTheStatisticsScreen) {
  app->StepFrames(200);
  hud->ShowStatsAfterGame();
  app->StepFrames(20);
  MenuPause* m = Menu();
  ASSERT_TRUE(m);
  ASSERT_EQ(Manager()->CurrentMenu, m);
  EXPECT_TRUE(hud->statsAfterGameShown);
  EXPECT_EQ(m->location, "MenuStats");
  // Unlike the pause menu, the statistics screen does not hold the match.
  EXPECT_FALSE(Game::IsPause());
  EXPECT_FALSE(Shown(m->buttonResume));
  EXPECT_FALSE(Shown(m->buttonShowControls));
  EXPECT_TRUE(Shown(m->buttonBack));
  // The pause key does not turn it back into a pause menu, nor close it.
  hud->ShowGameStats();
  EXPECT_EQ(Manager()->CurrentMenu, m);
}

TEST_F(MenuPauseTest, BackToMenuLoadsTheMenuSceneWhenThereIsOne) {
  app->StepFrames(200);
  Tap(Key::P);
  app->StepFrames(20);
  ASSERT_TRUE(Game::IsPause());
  bool built = false;
  // The builder runs when the scene is loaded, so the flag tells whether the load has happened,
  // not merely whether it was asked for.
  World::RegisterScene("Menu", [&built](World&) { built = true; });
  Menu()->OnBackToMenuClicked();
  EXPECT_FALSE(Game::IsPause());
  // The loading overlay shows for the build's start delay first; a second press changes nothing.
  app->StepFrames(2);
  EXPECT_FALSE(built);
  Menu()->OnBackToMenuClicked();
  // The delay is in seconds, so it is turned into frames at 60 per second, with ten more as a
  // margin.
  app->StepFrames(static_cast<int>(MenuManager::StartGameDelay() * 60.0f) + 10);
  EXPECT_TRUE(built);
}

class MenuPauseTouchTest : public MenuPauseTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so that whatever it builds already finds a touch screen.
    touch = true;
    MenuPauseTest::SetUp();
  }
};

TEST_F(MenuPauseTouchTest, TheControlsToggleIsStoredAtOnce) {
  app->StepFrames(200);
  Tap(Key::P);
  app->StepFrames(20);
  MenuPause* m = Menu();
  ASSERT_TRUE(m && Shown(m->buttonShowControls));
  // A touch screen shows the controls until told otherwise.
  EXPECT_TRUE(GameStore::GetBool("ShowControls", true));
  EXPECT_EQ(m->labelShowControls->text, "HIDE CONTROLS");
  m->OnControlsClicked();
  // The second argument is the fallback for a missing entry. Reading false with a fallback of true
  // proves that false was stored; the later check swaps the fallback to prove the same for true.
  EXPECT_FALSE(GameStore::GetBool("ShowControls", true));
  EXPECT_EQ(m->labelShowControls->text, "SHOW CONTROLS");
  EXPECT_FALSE(hud->joypad->showControls);
  m->OnControlsClicked();
  EXPECT_TRUE(GameStore::GetBool("ShowControls", false));
  EXPECT_EQ(m->labelShowControls->text, "HIDE CONTROLS");
  EXPECT_TRUE(hud->joypad->showControls);
}
}  // namespace
