#pragma once
// The achievements a match earns. Goal achievements wait for the next
// kick-off: the user's team scoring its 1st, 3rd or 5th goal (or any penalty)
// marks one, and the next prepareKickoff unlocks it. The match controller
// keeps one of these per match.
#include <cstdint>
#include <string>

class GameEngineGameCenter;

class GameEngineGameCenterMatchAchievements {
 public:
  // counts: the match counts for achievements (not demo, tutorial, shoot-out,
  // party, multiplayer or skill game).
  explicit GameEngineGameCenterMatchAchievements(bool counts) : counts_(counts) {}

  // A goal of the user's team; team1Score is its score after the goal.
  void OnGoal(std::int32_t team1Score, bool penalty);
  // At prepareKickoff: unlocks the pending achievement, if any.
  void OnKickoff(GameEngineGameCenter* center);
  const std::string& unlockAchievementAtNextKickoff() const { return pending_; }

  // Possession share of the user's team x 100 + 0.5 >= 70; false without
  // any possession counted.
  static bool EarnsPossessionAchievement(double ballTeam1, double ballTeam2);

 private:
  bool counts_;
  std::string pending_;
};
