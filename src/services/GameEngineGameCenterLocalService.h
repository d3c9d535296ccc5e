#pragma once
// The achievements and leaderboards service of the desktop build, kept on
// this machine:
//   <data dir>/achievements.plist  every achievement unlocked, once, with its
//                                  time, and the last game-progress percentage
//   <data dir>/leaderboards.plist  per leaderboard id, the local player's
//                                  scores in the order they were submitted
// Both are plain property lists (ids are matched exactly, with letter case).
// A damaged file is moved aside to "<name>.damaged" (nothing is lost) and the
// service starts empty; a failed write is logged and the state stays in memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/DateTime.h"

class GameEngineGameCenterLocalService {
 public:
  enum class ScoreOrder { HigherIsBetter, LowerIsBetter };
  struct Achievement {
    std::string id;
    DateTime unlocked;
  };
  struct Score {
    std::int32_t score = 0;
    std::string userID;
    std::string userName;
    DateTime date;
  };
  struct RankedScore {
    std::int32_t rank = 0;  // equal scores share a rank: 1, 2, 2, 4
    Score entry;
  };
  // The oldest worst scores go beyond this many per leaderboard.
  static constexpr std::size_t kMaxScoresPerLeaderboard = 100;

  GameEngineGameCenterLocalService(std::filesystem::path achievementsFile,
                                   std::filesystem::path leaderboardsFile);
  static std::filesystem::path DefaultAchievementsPath();
  static std::filesystem::path DefaultLeaderboardsPath();

  // Reads both files; missing files are an empty start.
  void Load();

  // True when the achievement was new (and is now kept).
  bool UnlockAchievement(const std::string& id, DateTime when);
  std::optional<DateTime> UnlockedAt(const std::string& id) const;
  const std::vector<Achievement>& achievements() const { return achievements_; }

  void SetGameProgress(float percent);
  std::optional<float> gameProgress() const { return progress_; }

  void SubmitScore(const std::string& leaderboardID, Score score, ScoreOrder order);
  // The best `amountTop` entries and `amountAroundNewest` entries around the
  // newest submission, without repeats, best first.
  std::vector<RankedScore> Scores(const std::string& leaderboardID, std::int32_t amountTop,
                                  std::int32_t amountAroundNewest, ScoreOrder order) const;
  std::size_t scoreCount(const std::string& leaderboardID) const;

 private:
  struct Leaderboard {
    std::string id;
    std::vector<Score> scores;  // submission order
  };
  static std::vector<RankedScore> Rank(const std::vector<Score>& scores, ScoreOrder order,
                                       std::size_t* newestPosition);
  const Leaderboard* Find(const std::string& id) const;
  void LoadAchievements();
  void LoadLeaderboards();
  bool SaveAchievements() const;
  bool SaveLeaderboards() const;

  std::filesystem::path achievementsFile_;
  std::filesystem::path leaderboardsFile_;
  // A damaged file that could not be moved aside is not written over.
  bool leaveAchievementsAlone_ = false;
  bool leaveLeaderboardsAlone_ = false;
  std::vector<Achievement> achievements_;
  std::optional<float> progress_;
  std::vector<Leaderboard> leaderboards_;
};
