#include "analytics_test_support.h"
#include "profile/Defs.h"
#include "services/GameEngineGameCenterMatchAchievements.h"
#include "storage/DateTime.h"

namespace {
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

class GameCenterAchievements : public AnalyticsServicesTest {
 protected:
  void TearDown() override {
    DateTime::SetNowForTests(nullptr);
    AnalyticsServicesTest::TearDown();
  }
  GameEngineGameCenter* center() { return GameEngineGameCenter::Instance(); }
  std::vector<std::string> Unlocked() { return center()->unlockedAchievements(); }
};

TEST_F(GameCenterAchievements, UnlockedTwiceIsKeptOnceWithItsFirstTimeAcrossARestart) {
  const DateTime first = *DateTime::FromUtc(2026, 6, 1, 18, 30);
  DateTime now = first;
  DateTime::SetNowForTests([&] { return now; });
  LogCapture log;
  center()->UnlockAchievement(Defs::achievementFirstWin);
  now = *DateTime::FromUtc(2026, 6, 2);
  center()->UnlockAchievement(Defs::achievementFirstWin);
  center()->SetGameProgress(42.0f);
  Restart();
  center()->UnlockAchievement(Defs::achievementFirstWin);
  center()->UnlockAchievement(Defs::achievementPenaltyGoal);

  EXPECT_EQ(Unlocked(),
            (std::vector<std::string>{Defs::achievementFirstWin, Defs::achievementPenaltyGoal}));
  EXPECT_EQ(center()->localService().UnlockedAt(Defs::achievementFirstWin), first);
  EXPECT_EQ(center()->gameProgress(), 42.0f);
  EXPECT_EQ(log.Count(std::string("GameEngineGameCenter: UnlockAchievement ") +
                      Defs::achievementFirstWin),
            1);
  // Every call is still recorded for the tools.
  EXPECT_EQ(center()->calls().size(), 2u);
}

TEST_F(GameCenterAchievements, ADamagedFileIsSetAsideAndTheServiceStartsEmpty) {
  struct Case {
    std::string file;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"achievements.plist", "<plist><dict><key>Achievements</key><array><dict>"},
      {"leaderboards.plist", std::string("\0\x01garbage", 9)},
  };
  for (const Case& c : cases) {
    center()->UnlockAchievement("ach_a");
    center()->SubmitScore(10, "board_a");
    const auto path = dataDir / c.file;
    std::ofstream(path, std::ios::binary) << c.text;
    LogCapture log;
    Restart();
    ASSERT_NE(center(), nullptr);
    EXPECT_TRUE(log.Contains("GameEngineGameCenterLocalService: " + path.string() + " is damaged"))
        << c.file;
    EXPECT_EQ(ReadText(path.string() + ".damaged"), c.text);
    // Still working, and the fresh file reads back.
    center()->UnlockAchievement("ach_b");
    center()->SubmitScore(20, "board_a");
    Restart();
    EXPECT_TRUE(center()->localService().UnlockedAt("ach_b"));
    EXPECT_GE(center()->localService().scoreCount("board_a"), 1u);
    std::filesystem::remove(path.string() + ".damaged");
  }
}

TEST_F(GameCenterAchievements, EntriesThatMakeNoSenseAreSkipped) {
  std::ofstream(dataDir / "achievements.plist")
      << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Achievements</key><array>"
         "<dict><key>ID</key><string>ok</string></dict>"
         "<dict><key>ID</key><integer>3</integer></dict>"
         "<string>stray</string>"
         "<dict><key>ID</key><string>ok</string></dict>"
         "<dict><key>ID</key><string>OK</string></dict>"
         "</array><key>GameProgress</key><string>lots</string></dict></plist>";
  Restart();
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{"ok", "OK"}));  // ids keep their letter case
  EXPECT_EQ(center()->gameProgress(), std::nullopt);
}

TEST_F(GameCenterAchievements, IndexFormsUseTheBuildConfigurationLists) {
  LogCapture log;
  center()->UnlockAchievement(int32_t{1});
  center()->UnlockAchievement(int32_t{2});
  center()->UnlockAchievement(int32_t{-1});
  center()->SubmitScore(10, int32_t{0});
  center()->SubmitScore(10, int32_t{1});
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"ach_b"});
  EXPECT_EQ(log.Count("GameEngineGameCenter: no achievement at index"), 2);
  EXPECT_EQ(center()->localService().scoreCount("board_a"), 1u);
  EXPECT_TRUE(log.Contains("GameEngineGameCenter: no leaderboard at index 1"));
}

TEST_F(GameCenterAchievements, GoalsUnlockAtTheFollowingKickoffs) {
  GameEngineGameCenterMatchAchievements match(true);
  struct Step {
    int goalScore;  // 0: a kick-off
    bool penalty;
    std::vector<std::string> unlocked;
  };
  const std::string g1 = Defs::achievementFirstGoal, g3 = Defs::achievement3GoalsInGame,
                    g5 = Defs::achievement5GoalsInGame, pen = Defs::achievementPenaltyGoal;
  const std::vector<Step> steps = {
      {1, false, {}},
      {0, false, {g1}},
      {2, false, {g1}},
      {0, false, {g1}},
      {3, false, {g1}},
      {0, false, {g1, g3}},
      {4, true, {g1, g3}},
      {0, false, {g1, g3, pen}},
      {5, false, {g1, g3, pen}},
      {0, false, {g1, g3, pen, g5}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].goalScore > 0)
      match.OnGoal(steps[i].goalScore, steps[i].penalty);
    else
      match.OnKickoff(center());
    EXPECT_EQ(Unlocked(), steps[i].unlocked) << "step " << i;
  }
  EXPECT_TRUE(match.unlockAchievementAtNextKickoff().empty());

  GameEngineGameCenterMatchAchievements demo(false);
  demo.OnGoal(1, false);
  demo.OnKickoff(center());
  EXPECT_EQ(Unlocked().size(), 4u);
}

TEST_F(GameCenterAchievements, PossessionOfSeventyPercentAfterRounding) {
  struct Case {
    double team1, team2;
    bool earns;
  };
  for (const Case& c : std::vector<Case>{
           {69.5, 30.5, true}, {69.4, 30.6, false}, {100, 0, true}, {0, 0, false}, {0, 5, false}})
    EXPECT_EQ(GameEngineGameCenterMatchAchievements::EarnsPossessionAchievement(c.team1, c.team2),
              c.earns)
        << c.team1 << " : " << c.team2;
}
