#pragma once
// The facade of the platform's achievements and leaderboards service. This
// build has no platform service behind it: every call is recorded (for the
// season tool and tests) and logged, scores are kept as a local leaderboard.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameEngineSingleton.h"

class GameEngineGameCenter : public GameEngineSingleton<GameEngineGameCenter> {
 public:
  struct GameEngineLeaderboardScore {
    int32_t rank = 0;
    std::string userID;
    std::string userName = "???";
    int32_t score = 0;
  };

  // One recorded call: its operation name, text argument and number.
  struct Call {
    std::string operation;
    std::string id;
    double value = 0;
  };

  using Listener = std::function<void()>;
  // Subscriptions return a token for the matching Remove call.
  static int AddOnSubmitScoreFinished(Listener listener);
  static void RemoveOnSubmitScoreFinished(int token);
  static int AddOnLeaderboardScoresChanged(Listener listener);
  static void RemoveOnLeaderboardScoresChanged(int token);

  void UnlockAchievement(const std::string& achievementID);
  void UnlockAchievement(int32_t achievementId);
  // Notifies OnSubmitScoreFinished once the score is recorded.
  void SubmitScore(int32_t score, const std::string& leaderboardID);
  void SubmitScore(int32_t score, int32_t leaderboardIndex);
  void SetGameProgress(float progress);
  // Fills leaderboardScores with the local best score of that leaderboard
  // and notifies OnLeaderboardScoresChanged.
  void LoadLeaderboardScores(const std::string& leaderboardID, int32_t amountTopScores,
                             int32_t amountFriends, int32_t amountPlayerCentered);
  const std::vector<GameEngineLeaderboardScore>& GetLeaderboardScores() const {
    return leaderboardScores;
  }
  // No signed-in player without a platform service.
  std::optional<std::string> GetLocalPlayerName() const { return std::nullopt; }
  void ShowLeaderboard(const std::string& leaderboardID);
  void ShowLeaderboards();
  void ShowAchievements();

  std::vector<GameEngineLeaderboardScore> leaderboardScores;

  // What was asked of the service, oldest first.
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The achievements unlocked so far, each once.
  const std::vector<std::string>& unlockedAchievements() const { return unlocked_; }
  std::optional<float> gameProgress() const { return gameProgress_; }

 private:
  void Record(const std::string& operation, const std::string& id, double value);

  std::vector<Call> calls_;
  std::vector<std::string> unlocked_;
  std::vector<std::pair<std::string, int32_t>> bestScores_;
  std::optional<float> gameProgress_;
};
