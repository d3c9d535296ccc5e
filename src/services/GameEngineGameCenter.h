#pragma once
// The facade of the platform's achievements and leaderboards service. On the
// desktop the service is GameEngineGameCenterLocalService: achievements and
// the local player's scores are kept in files of the data folder.
//
// Nothing waits for a reply: the local service answers at once, so
// SubmitScore and LoadLeaderboardScores notify their listeners before they
// return (a listener may call the service again). Every call is also
// recorded (calls()) for tools and tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/GameEngineSingleton.h"
#include "services/GameEngineGameCenterLocalService.h"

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

  // The platform's own screens; the menus install what draws them.
  enum class Screen { Leaderboard, Leaderboards, Achievements };
  using ScreenPresenter = std::function<void(Screen screen, const std::string& leaderboardID)>;
  static void SetScreenPresenter(ScreenPresenter presenter);

  // The signed-in player: the operating system's user. Tests replace it.
  struct LocalPlayer {
    std::string userID;
    std::optional<std::string> name;
  };
  static LocalPlayer SystemPlayer();
  static void SetLocalPlayerForTests(std::optional<LocalPlayer> player);

  using ScoreOrder = GameEngineGameCenterLocalService::ScoreOrder;
  // The skill-game boards rank lower times first; every other board higher scores.
  static ScoreOrder OrderOf(const std::string& leaderboardID);

  using Listener = std::function<void()>;
  // Subscriptions return a token for the matching Remove call.
  static int AddOnSubmitScoreFinished(Listener listener);
  static void RemoveOnSubmitScoreFinished(int token);
  static int AddOnLeaderboardScoresChanged(Listener listener);
  static void RemoveOnLeaderboardScoresChanged(int token);

  void UnlockAchievement(const std::string& achievementID);
  // By index into the build configuration's achievements.
  void UnlockAchievement(int32_t achievementId);
  void SubmitScore(int32_t score, const std::string& leaderboardID);
  // By index into the build configuration's leaderboards.
  void SubmitScore(int32_t score, int32_t leaderboardIndex);
  void SetGameProgress(float progress);
  // Fills leaderboardScores with the best amountTopScores and the
  // amountPlayerCentered around the player's latest score (there are no
  // friends on this machine) and notifies OnLeaderboardScoresChanged.
  void LoadLeaderboardScores(const std::string& leaderboardID, int32_t amountTopScores,
                             int32_t amountFriends, int32_t amountPlayerCentered);
  const std::vector<GameEngineLeaderboardScore>& GetLeaderboardScores() const {
    return leaderboardScores;
  }
  std::optional<std::string> GetLocalPlayerName() const;
  void ShowLeaderboard(const std::string& leaderboardID);
  void ShowLeaderboards();
  void ShowAchievements();

  std::vector<GameEngineLeaderboardScore> leaderboardScores;

  // What was asked of the service, oldest first.
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The achievements unlocked so far (across runs), each once, oldest first.
  std::vector<std::string> unlockedAchievements() const;
  std::optional<float> gameProgress() const;
  GameEngineGameCenterLocalService& localService() { return *service_; }

  static void ResetForTests();

 protected:
  void Initialize() override;

 private:
  void Record(const std::string& operation, const std::string& id, double value);
  void Show(Screen screen, const std::string& id, const std::string& logLine);

  std::vector<Call> calls_;
  std::unique_ptr<GameEngineGameCenterLocalService> service_;
};
