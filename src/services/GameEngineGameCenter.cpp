#include "services/GameEngineGameCenter.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/io/Log.h"

namespace {
struct ListenerList {
  std::vector<std::pair<int, GameEngineGameCenter::Listener>> entries;
  int next = 1;

  int Add(GameEngineGameCenter::Listener l) {
    entries.emplace_back(next, std::move(l));
    return next++;
  }
  void Remove(int token) {
    std::erase_if(entries, [token](const auto& e) { return e.first == token; });
  }
  // A copy, so that a listener may unsubscribe while being called.
  void Notify() const {
    auto copy = entries;
    for (auto& e : copy)
      if (e.second) e.second();
  }
};
ListenerList gSubmitScoreFinished;
ListenerList gLeaderboardScoresChanged;
}  // namespace

int GameEngineGameCenter::AddOnSubmitScoreFinished(Listener listener) {
  return gSubmitScoreFinished.Add(std::move(listener));
}
void GameEngineGameCenter::RemoveOnSubmitScoreFinished(int token) {
  gSubmitScoreFinished.Remove(token);
}
int GameEngineGameCenter::AddOnLeaderboardScoresChanged(Listener listener) {
  return gLeaderboardScoresChanged.Add(std::move(listener));
}
void GameEngineGameCenter::RemoveOnLeaderboardScoresChanged(int token) {
  gLeaderboardScoresChanged.Remove(token);
}

void GameEngineGameCenter::Record(const std::string& operation, const std::string& id,
                                  double value) {
  calls_.push_back({operation, id, value});
}

void GameEngineGameCenter::UnlockAchievement(const std::string& achievementID) {
  Log::Info("GameEngineGameCenter: UnlockAchievement " + achievementID);
  Record("UnlockAchievement", achievementID, 0);
  if (std::find(unlocked_.begin(), unlocked_.end(), achievementID) == unlocked_.end())
    unlocked_.push_back(achievementID);
}

void GameEngineGameCenter::UnlockAchievement(int32_t achievementId) {
  UnlockAchievement(std::to_string(achievementId));
}

void GameEngineGameCenter::SubmitScore(int32_t score, const std::string& leaderboardID) {
  Log::Info(fmt::format("GameEngineGameCenter: SubmitScore {} to {}", score, leaderboardID));
  Record("SubmitScore", leaderboardID, score);
  auto it = std::find_if(bestScores_.begin(), bestScores_.end(),
                         [&](const auto& e) { return e.first == leaderboardID; });
  if (it == bestScores_.end())
    bestScores_.emplace_back(leaderboardID, score);
  else
    it->second = std::max(it->second, score);
  gSubmitScoreFinished.Notify();
}

void GameEngineGameCenter::SubmitScore(int32_t score, int32_t leaderboardIndex) {
  SubmitScore(score, std::to_string(leaderboardIndex));
}

void GameEngineGameCenter::SetGameProgress(float progress) {
  Log::Info(fmt::format("GameEngineGameCenter: SetGameProgress {}", progress));
  Record("SetGameProgress", "", progress);
  gameProgress_ = progress;
}

void GameEngineGameCenter::LoadLeaderboardScores(const std::string& leaderboardID,
                                                 int32_t amountTopScores, int32_t amountFriends,
                                                 int32_t amountPlayerCentered) {
  Log::Info("### LoadLeaderboardScores : " + leaderboardID);
  Record("LoadLeaderboardScores", leaderboardID,
         amountTopScores + amountFriends + amountPlayerCentered);
  leaderboardScores.clear();
  for (const auto& [id, score] : bestScores_)
    if (id == leaderboardID) leaderboardScores.push_back({1, "local", "???", score});
  gLeaderboardScoresChanged.Notify();
}

void GameEngineGameCenter::ShowLeaderboard(const std::string& leaderboardID) {
  Log::Info("GameEngineGameCenter: ShowLeaderboard " + leaderboardID);
  Record("ShowLeaderboard", leaderboardID, 0);
}

void GameEngineGameCenter::ShowLeaderboards() {
  Log::Info("GameEngineGameCenter: ShowLeaderboards");
  Record("ShowLeaderboards", "", 0);
}

void GameEngineGameCenter::ShowAchievements() {
  Log::Info("GameEngineGameCenter: ShowAchievements");
  Record("ShowAchievements", "", 0);
}
