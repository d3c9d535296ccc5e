/*
 * Checks how submitted scores are ranked, loaded, announced and kept by the Game Center service. A
 * test submits to a board, asks for a load, and reads the result from leaderboardScores, which
 * holds the last load only. The order of submission matters, because a load combines the best
 * scores with a window around the newest one. Listeners and the screen presenter are registered
 * statically, not on the instance.
 */
#include "analytics_test_support.h"
#include "profile/Defs.h"

class GameCenterLeaderboard : public AnalyticsServicesTest {
 protected:
  // A fixed player makes the ids and names independent of the account that runs the tests.
  void SetUp() override {
    AnalyticsServicesTest::SetUp();
    GameEngineGameCenter::SetLocalPlayerForTests(
        GameEngineGameCenter::LocalPlayer{"kim", "Kim Raa"});
  }
  GameEngineGameCenter* center() { return GameEngineGameCenter::Instance(); }
  // rank:score pairs of the last load.
  std::vector<std::string> Loaded() {
    std::vector<std::string> out;
    for (const auto& s : center()->leaderboardScores)
      out.push_back(std::to_string(s.rank) + ":" + std::to_string(s.score));
    return out;
  }
  // The third argument stays 3 throughout; the cases vary only how many of the best are wanted and
  // how wide the window around the newest score is.
  void Load(const std::string& id, int top, int around) {
    center()->LoadLeaderboardScores(id, top, 3, around);
  }
};

TEST_F(GameCenterLeaderboard, ScoresAreRankedBestFirstWithSharedRanks) {
  struct Case {
    std::string board;
    std::vector<int> submitted;
    int top, around;
    std::vector<std::string> loaded;
  };
  // A tie uses up the ranks behind it: 500, 500, 300 become 1, 1, 3. A score chosen both as one of
  // the best and by the window is listed once, so the first skill-game case gives three entries
  // for 2 best and 3 around. Ranks between the two groups are left out, as 700 (rank 3) is in
  // world_b.
  const std::vector<Case> cases = {
      // Higher is better; equal scores share a rank.
      {Defs::leaderboardWorldRankings,
       {300, 500, 100, 500, 200},
       3,
       0,
       {"1:500", "1:500", "3:300"}},
      // The newest (250) is 5th of 8: the top 2 and the 3 around it.
      {"world_b",
       {900, 800, 700, 100, 200, 300, 50, 250},
       2,
       3,
       {"1:900", "2:800", "4:300", "5:250", "6:200"}},
      // Around the newest at the bottom of the list.
      {"world_c", {40, 30, 20, 10}, 1, 2, {"1:40", "3:20", "4:10"}},
      // The skill-game boards keep times: lower is better.
      {Defs::leaderboardSkillgame, {4512, 3990, 5120, 3990}, 2, 3, {"1:3990", "1:3990", "3:4512"}},
      {Defs::leaderboardSkillgameAmazon, {700, 650}, 1, 0, {"1:650"}},
      {"empty_board", {}, 3, 3, {}},
  };
  for (const Case& c : cases) {
    // Submitted in the order written, so the last number of a case is the newest score and the
    // centre of its window.
    for (int s : c.submitted) center()->SubmitScore(s, c.board);
    Load(c.board, c.top, c.around);
    EXPECT_EQ(Loaded(), c.loaded) << c.board;
  }
  // Loads again because the loop ended with the empty board, whose result would have no entry to
  // look at.
  Load(Defs::leaderboardWorldRankings, 1, 0);
  ASSERT_EQ(center()->leaderboardScores.size(), 1u);
  EXPECT_EQ(center()->leaderboardScores[0].userID, "kim");
  EXPECT_EQ(center()->leaderboardScores[0].userName, "Kim Raa");
}

TEST_F(GameCenterLeaderboard, ListenersHearAsTheResultMenuUsesThem) {
  std::vector<std::string> heard;
  int loadToken = 0;
  const int submitToken = GameEngineGameCenter::AddOnSubmitScoreFinished([&] {
    heard.push_back("submitted");
    // Loads from inside the submit notification, so the service must cope with being called again
    // before SubmitScore has returned.
    center()->LoadLeaderboardScores(Defs::leaderboardSkillgame, 3, 3, 3);
  });
  loadToken = GameEngineGameCenter::AddOnLeaderboardScoresChanged([&] {
    heard.push_back("loaded " + std::to_string(center()->GetLeaderboardScores().size()));
  });
  LogCapture log;
  // No frame is stepped before the check: both notifications have to arrive before this call
  // returns.
  center()->SubmitScore(4200, Defs::leaderboardSkillgame);
  // The load asked for inside the first notification is answered too.
  EXPECT_EQ(heard, (std::vector<std::string>{"submitted", "loaded 1"}));
  EXPECT_TRUE(
      log.Contains(std::string("### LoadLeaderboardScores : ") + Defs::leaderboardSkillgame));

  // Both lambdas refer to locals of this test, so they must be unregistered before it ends. The
  // further score then shows that the tokens really removed them, as the count stays at 2.
  GameEngineGameCenter::RemoveOnSubmitScoreFinished(submitToken);
  GameEngineGameCenter::RemoveOnLeaderboardScoresChanged(loadToken);
  center()->SubmitScore(4100, Defs::leaderboardSkillgame);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(GameCenterLeaderboard, ScoresSurviveARestartAndTheNewestIsNeverTrimmed) {
  const std::size_t limit = GameEngineGameCenterLocalService::kMaxScoresPerLeaderboard;
  // Belongs to the service before the restart; do not use this reference after Restart().
  GameEngineGameCenterLocalService& local = center()->localService();
  // Fills the board directly through the local service, which has to be told the sort order by its
  // caller.
  for (std::size_t i = 0; i < limit; ++i)
    local.SubmitScore("big", {static_cast<int32_t>(1000 + i), "kim", "Kim", DateTime::MinValue()},
                      GameEngineGameCenterLocalService::ScoreOrder::HigherIsBetter);
  center()->SubmitScore(5, "big");  // worst of all, and the newest
  EXPECT_EQ(local.scoreCount("big"), limit);
  Restart();
  Load("big", 1, 1);
  // The fill gives 100 scores, 1000 to 1099. The 5 makes 101, so one older score has to go, and
  // the 5 ends at rank 100 behind 99 better ones. It is still known as the newest after the
  // restart, or the window of 1 would not find it.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"1:1099", "100:5"}));
}

TEST_F(GameCenterLeaderboard, PlayerNameComesFromTheSystemOrIsUnknown) {
  EXPECT_EQ(center()->GetLocalPlayerName(), "Kim Raa");
  GameEngineGameCenter::SetLocalPlayerForTests(
      GameEngineGameCenter::LocalPlayer{"uid:1000", std::nullopt});
  EXPECT_EQ(center()->GetLocalPlayerName(), std::nullopt);
  center()->SubmitScore(12, "anon");
  Load("anon", 1, 0);
  ASSERT_EQ(center()->leaderboardScores.size(), 1u);
  EXPECT_EQ(center()->leaderboardScores[0].userName, "???");
  // The real lookup always gives an id; a name when the account has one.
  EXPECT_FALSE(GameEngineGameCenter::SystemPlayer().userID.empty());
}

TEST_F(GameCenterLeaderboard, ScreensGoToTheirPresenterOrTheLog) {
  LogCapture log;
  center()->ShowLeaderboards();
  EXPECT_TRUE(log.Contains("GameEngineGameCenter: ShowLeaderboards"));
  std::vector<std::string> shown;
  // From here on screens go to the presenter instead of the log. Each is noted as its enum number
  // followed by the id, so "0board_a" is screen 0 for board_a, and "2" is a screen without an id.
  GameEngineGameCenter::SetScreenPresenter(
      [&](GameEngineGameCenter::Screen s, const std::string& id) {
        shown.push_back(std::to_string(static_cast<int>(s)) + id);
      });
  center()->ShowLeaderboard("board_a");
  center()->ShowAchievements();
  EXPECT_EQ(shown, (std::vector<std::string>{"0board_a", "2"}));
}
