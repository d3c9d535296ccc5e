// The game-service facade without a platform service: calls are recorded,
// scores form a local leaderboard and the notifications reach their listeners.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "services/GameEngineGameCenter.h"

TEST(GameEngineGameCenterTest, RecordsCallsAndNotifiesListeners) {
  GameEngineGameCenter::ResetForTests();
  Application app;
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
  ASSERT_EQ(center->GetLeaderboardScores().size(), 1u);
  EXPECT_EQ(center->GetLeaderboardScores()[0].score, 120);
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
