// The skill game's result screen at the end of the course: the time, the
// local leaderboard (lower times first), the screen without leaderboards,
// Share, and the ways out (Back to the menus, Try again from the first level).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ConfirmDialogs.h"
#include "MatchFixture.h"
#include "engine/GameEngineBuildSettings.h"
#include "hud/Hud.h"
#include "hud/MenuSkillgame.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/Glitter.h"
#include "menus/GlitterManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/Defs.h"
#include "services/GameEngineGameCenter.h"
#include "services/GameEngineSharing.h"
#include "skillgame/Skillgame.h"

namespace {
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class MenuSkillgameTest : public MatchFixture {
 protected:
  void ResetServices() override {
    MatchFixture::ResetServices();
    GameEngineGameCenter::ResetForTests();
  }
  void TearDown() override {
    MatchFixture::TearDown();
    GameEngineGameCenter::ResetForTests();
  }
  // The shipped Linux build with some switches changed (before the match starts).
  static void Configure(bool leaderboards, bool share) {
    auto settings = GameEngineBuildSettings::Load();
    ASSERT_TRUE(settings);
    for (GameEngineBuildConfiguration& c : settings->configurations) {
      c.IsLeaderboardSupported = leaderboards;
      c.IsShareSupported = share;
    }
    GameEngineBuildSettings::ReplaceForTests(*settings);
    GameEngine::ResetForTests();
  }
  void Open() {
    StartMatch("GameModeSkillgame");
    ConfirmDialogs::Add();
    ASSERT_TRUE(game->isSkillgame);
    skillHud = dynamic_cast<Hud*>(game->hud);
    ASSERT_NE(skillHud, nullptr);
    GameEngineGameCenter::SetLocalPlayerForTests(
        GameEngineGameCenter::LocalPlayer{"ana", std::string("Ana")});
  }
  // The course ends with `seconds` on the stopwatch: the last level's end
  // leaves no level, and the next frame shows the result.
  MenuSkillgame* Finish(float seconds) {
    Frames(60);
    Game::time = seconds * 60.0f;
    game->skillgame->gameObject()->SetActive(false);
    game->skillgame = nullptr;
    Frames(2);
    Frames(30);
    MenuSkillgame* m = skillHud->menuSkillgame;
    EXPECT_NE(m, nullptr);
    if (m) {
      EXPECT_EQ(skillHud->menuManager->CurrentMenu, m);
    }
    return m;
  }
  void Frames(int n) { app->StepFrames(n); }
  static std::string TextOf(Text* t) { return t ? t->text : "<missing>"; }
  static bool Shown(Button* b) { return b && b->gameObject()->activeInHierarchy(); }

  Hud* skillHud = nullptr;
};
}  // namespace

TEST(MenuSkillgameScores, HundredthsReadAsSecondsWithTwoPlaces) {
  const struct {
    int32_t hundredths;
    const char* shown;
  } cases[] = {{8345, "83.45"},
               {8300, "83.00"},
               {5, "0.05"},
               {0, "0.00"},
               {100, "1.00"},
               {-250, "-2.50"},
               {2147483647, "21474836.47"}};
  for (const auto& c : cases) EXPECT_EQ(MenuSkillgame::ScoreText(c.hundredths), c.shown);
}

// Every stopwatch value from 0 to 2 minutes, and some long runs: the shown
// time and the submitted one are the same hundredths, cut, never rounded up.
TEST_F(MenuSkillgameTest, TheShownAndTheSubmittedTimeAgree) {
  Open();
  auto check = [&](float sixtieths) {
    Game::time = sixtieths;
    const std::string shown = game->getTimeAsString();
    ASSERT_EQ(MenuSkillgame::ScoreText(game->getTimeAsInt()), shown) << sixtieths;
    // Never more than the stopwatch shows.
    ASSERT_LE(game->getTimeAsInt() * 0.6, double(sixtieths) + 1e-3) << sixtieths;
  };
  for (int t = 0; t <= 7200; ++t) check(static_cast<float>(t));
  for (float t : {5007.36f, 5007.0f, 59999.99f, 216000.0f, 0.5f, 0.6f, 0.59f}) check(t);
}

TEST_F(MenuSkillgameTest, TheTimeGoesToTheBoardAndTheBoardListsLowerTimesFirst) {
  Configure(true, false);
  Open();
  // Earlier runs on this machine.
  GameEngineGameCenter* gc = GameEngineGameCenter::Instance();
  for (int32_t earlier : {9012, 6500, 12000, 7000, 10050})
    gc->SubmitScore(earlier, Defs::leaderboardSkillgame);
  gc->ClearCalls();
  // What the screen says while the service works (listeners added first hear first).
  std::string whileSubmitting, whileLoading;
  MenuSkillgame* menu = nullptr;
  GameEngineGameCenter::AddOnSubmitScoreFinished(
      [&] { whileSubmitting = menu ? TextOf(menu->labelNames) : ""; });
  GameEngineGameCenter::AddOnLeaderboardScoresChanged(
      [&] { whileLoading = menu ? TextOf(menu->labelNames) : ""; });
  // The menu is made when the course ends; look at it as soon as it is there.
  skillHud->menuSkillgame = MenuSkillgame::Create(skillHud->menuManager->gameObject());
  menu = skillHud->menuSkillgame;
  ASSERT_EQ(Finish(83.456f), menu);

  EXPECT_EQ(TextOf(menu->labelText), "YOUR TIME: 83.45");
  EXPECT_EQ(whileSubmitting, "\nSubmitting score ...");
  EXPECT_EQ(whileLoading, "\nLoading scores ...");
  ASSERT_EQ(gc->calls().size(), 2u);
  EXPECT_EQ(gc->calls()[0].operation, "SubmitScore");
  EXPECT_EQ(gc->calls()[0].id, Defs::leaderboardSkillgame);
  EXPECT_EQ(gc->calls()[0].value, 8345);
  EXPECT_EQ(gc->calls()[1].operation, "LoadLeaderboardScores");
  EXPECT_EQ(gc->calls()[1].id, Defs::leaderboardSkillgame);
  EXPECT_EQ(gc->calls()[1].value, 9);  // 3 top, 3 friends, 3 around the player

  // The best three, then the run and its neighbours, without repeats.
  const auto ranks = Lines(TextOf(menu->labelRanks));
  const auto names = Lines(TextOf(menu->labelNames));
  const auto scores = Lines(TextOf(menu->labelScores));
  ASSERT_GE(scores.size(), 4u);
  EXPECT_EQ(ranks.size(), scores.size());
  EXPECT_EQ(names.size(), scores.size());
  EXPECT_EQ(std::vector<std::string>(scores.begin(), scores.begin() + 4),
            (std::vector<std::string>{"65.00", "70.00", "83.45", "90.12"}));
  EXPECT_EQ(std::vector<std::string>(ranks.begin(), ranks.begin() + 4),
            (std::vector<std::string>{"1. ", "2. ", "3. ", "4. "}));
  for (const std::string& n : names) EXPECT_EQ(n, "Ana");
  EXPECT_NE(TextOf(menu->labelLeaderboardTitle), "");
  // This build cannot share: no Share button, the other two side by side.
  EXPECT_FALSE(Shown(menu->buttonShare));
  EXPECT_TRUE(Shown(menu->buttonBack));
  EXPECT_TRUE(Shown(menu->buttonTry));
  // Confetti falls over the result.
  ASSERT_NE(menu->glitter, nullptr);
  int falling = 0;
  for (auto* g : menu->glitter->glitters) falling += g && g->gameObject()->activeSelf();
  EXPECT_GT(falling, 0);
}

TEST_F(MenuSkillgameTest, WithoutLeaderboardsOnlyTheTimeShows) {
  Configure(false, false);
  Open();
  MenuSkillgame* menu = Finish(83.456f);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(TextOf(menu->labelText), "YOUR TIME: 83.45");
  EXPECT_EQ(TextOf(menu->labelLeaderboardTitle), "");
  EXPECT_EQ(TextOf(menu->labelRanks), "");
  EXPECT_EQ(TextOf(menu->labelNames), "");
  EXPECT_EQ(TextOf(menu->labelScores), "");
  for (const auto& call : GameEngineGameCenter::Instance()->calls())
    EXPECT_NE(call.operation, "SubmitScore") << "nothing submitted";
}

TEST_F(MenuSkillgameTest, ShareShowsWhereTheBuildAndTheMachineCanShare) {
  for (bool buildShares : {false, true}) {
    SCOPED_TRACE(buildShares);
    TearDown();
    SetUp();
    Configure(true, buildShares);
    Open();
    MenuSkillgame* menu = Finish(61.0f);
    ASSERT_NE(menu, nullptr);
    const bool expected = buildShares && GameEngineSharing::IsSupported();
    EXPECT_EQ(Shown(menu->buttonShare), expected);
    if (!expected) continue;
    menu->buttonShare->OnSubmit();
    EXPECT_EQ(menu->sharedText, "I just finished Brasquell - Skill Game in 61.00 seconds");
  }
}

TEST_F(MenuSkillgameTest, BackGoesToTheMenusAndTryAgainStartsTheCourseOver) {
  for (const char* button : {"buttonBack", "buttonTry"}) {
    SCOPED_TRACE(button);
    TearDown();
    SetUp();
    const bool back = std::string(button) == "buttonBack";
    static int menuLoads = 0;
    menuLoads = 0;
    World::RegisterScene("Menu", [](World&) { ++menuLoads; });
    World::RegisterScene("Game", [](World& w) { GameScene::Build(w); });
    Configure(true, false);
    Open();
    MenuSkillgame* menu = Finish(90.0f);
    ASSERT_NE(menu, nullptr);
    Button* b = back ? menu->buttonBack : menu->buttonTry;
    ASSERT_NE(b, nullptr);
    b->OnSubmit();
    Frames(3);
    // Progress kept either way.
    EXPECT_EQ(SeasonManager::loadGamemodeValue(*pp->selectedGameModeDefinition,
                                               SeasonManager::StorageKey::ProgressCompleted),
              1);
    if (back) {
      EXPECT_EQ(menuLoads, 1);
      EXPECT_EQ(GameObject::Find("Game"), nullptr);
      continue;
    }
    EXPECT_EQ(menuLoads, 0);
    GameObject* o = GameObject::Find("Game");
    ASSERT_NE(o, nullptr);
    Game* again = o->GetComponent<Game>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->skillgameLevel, 1);
    ASSERT_NE(again->skillgame, nullptr);
    EXPECT_TRUE(again->skillgame->firstGame);
    EXPECT_FALSE(again->skillgameStarted);
    EXPECT_FLOAT_EQ(Game::time, 0.0f);
    EXPECT_FALSE(again->hud->skillgameMenuShown);
  }
}
