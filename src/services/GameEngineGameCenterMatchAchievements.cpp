/*
 * Holds one achievement id between a goal and the next kick-off, and judges the possession award
 * from two plain numbers without touching that state.
 */
#include "services/GameEngineGameCenterMatchAchievements.h"

#include "profile/Defs.h"
#include "services/GameEngineGameCenter.h"

void GameEngineGameCenterMatchAchievements::OnGoal(std::int32_t team1Score, bool penalty) {
  if (!counts_) return;
  // The penalty test comes first, so a penalty that makes the score 3 marks the penalty
  // achievement.
  if (penalty)
    pending_ = Defs::achievementPenaltyGoal;
  else if (team1Score == 1)
    pending_ = Defs::achievementFirstGoal;
  else if (team1Score == 3)
    pending_ = Defs::achievement3GoalsInGame;
  else if (team1Score == 5)
    pending_ = Defs::achievement5GoalsInGame;
}

void GameEngineGameCenterMatchAchievements::OnKickoff(GameEngineGameCenter* center) {
  if (pending_.empty()) return;
  if (center) center->UnlockAchievement(pending_);
  pending_.clear();
}

bool GameEngineGameCenterMatchAchievements::EarnsPossessionAchievement(double ballTeam1,
                                                                       double ballTeam2) {
  const double total = ballTeam1 + ballTeam2;
  // Written as a negation so that NaN also gives false.
  if (!(total > 0)) return false;
  return ballTeam1 / total * 100.0 + 0.5 >= 70.0;
}
