/*
 * Forwards competition events to whichever platform hooks are connected. Achievements and scores
 * without a hook leave a log line instead, and Reset disconnects all three hooks.
 */
#include "competitions/CompetitionServices.h"

#include "platform/io/Log.h"

namespace CompetitionServices {
void UnlockAchievement(const std::string& id) {
  if (unlockAchievement)
    unlockAchievement(id);
  else
    Log::Info("CompetitionServices: no achievements service for " + id);
}

void SubmitScore(int32_t score, const std::string& leaderboard) {
  if (submitScore)
    submitScore(score, leaderboard);
  else
    Log::Info("CompetitionServices: no leaderboard service for " + leaderboard);
}

void SetGameProgress(float percent) {
  // An unconnected progress hook drops the value without a log line.
  if (setGameProgress) setGameProgress(percent);
}

void Reset() {
  unlockAchievement = nullptr;
  submitScore = nullptr;
  setGameProgress = nullptr;
}
}  // namespace CompetitionServices
