// The game-service facade over the local service: calls are recorded,
// scores form a local leaderboard and the notifications reach their listeners.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "services/GameEngineGameCenter.h"

namespace {
class GameEngineGameCenterTest : public GameTestFixture {
 protected:
  GameEngineGameCenterTest() : GameTestFixture("bq-game-center") {}
  void ResetServices() override {
    GameTestFixture::ResetServices();
    GameEngineGameCenter::ResetForTests();
  }
};
}  // namespace

TEST_F(GameEngineGameCenterTest, RecordsCallsAndNotifiesListeners) {
  // The local service keeps its files in the data folder; a player without a name.
  GameEngineGameCenter::SetLocalPlayerForTests(
      GameEngineGameCenter::LocalPlayer{"local", std::nullopt});
  app = std::make_unique<Application>();  // no reset: the player above stays
  GameEngineGameCenter* center = GameEngineGameCenter::Instance();
  ASSERT_NE(center, nullptr);
  int submitted = 0, changed = 0;
  const int a = GameEngineGameCenter::AddOnSubmitScoreFinished([&] { ++submitted; });
  const int b = GameEngineGameCenter::AddOnLeaderboardScoresChanged([&] { ++changed; });
  LogCapture log;

  center->UnlockAchievement("first_win");
  center->UnlockAchievement("first_win");
  center->SubmitScore(120, "world");
  center->SubmitScore(80, "world");
  center->SetGameProgress(11.0f);
  center->LoadLeaderboardScores("world", 3, 3, 3);

  EXPECT_EQ(center->unlockedAchievements(), std::vector<std::string>{"first_win"});
  EXPECT_EQ(center->calls().size(), 6u);
  EXPECT_EQ(center->calls()[2].operation, "SubmitScore");
  EXPECT_EQ(center->calls()[2].value, 120);
  EXPECT_EQ(center->gameProgress(), 11.0f);
  // Every score of the local player is kept, best first.
  ASSERT_EQ(center->GetLeaderboardScores().size(), 2u);
  EXPECT_EQ(center->GetLeaderboardScores()[0].score, 120);
  EXPECT_EQ(center->GetLeaderboardScores()[1].rank, 2);
  EXPECT_EQ(center->GetLeaderboardScores()[0].userName, "???");
  EXPECT_TRUE(log.Contains("### LoadLeaderboardScores : world"));
  EXPECT_TRUE(log.Contains("GameEngineGameCenter: UnlockAchievement first_win"));
  EXPECT_EQ(submitted, 2);
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(center->GetLocalPlayerName().has_value());

  GameEngineGameCenter::RemoveOnSubmitScoreFinished(a);
  GameEngineGameCenter::RemoveOnLeaderboardScoresChanged(b);
  center->SubmitScore(1, "world");
  center->LoadLeaderboardScores("other", 1, 0, 0);
  EXPECT_EQ(submitted, 2);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(center->GetLeaderboardScores().empty());
}
