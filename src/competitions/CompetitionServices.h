#pragma once
// The platform services the competition logic reports to: achievements, the
// leaderboard and the game progress. The services sit beside the competition
// logic, so it calls them through these hooks; the application connects them.
// Without a connection a call is logged and dropped.
#include <cstdint>
#include <functional>
#include <string>

namespace CompetitionServices {
inline std::function<void(const std::string& id)> unlockAchievement;
inline std::function<void(int32_t score, const std::string& leaderboard)> submitScore;
inline std::function<void(float percent)> setGameProgress;

void UnlockAchievement(const std::string& id);
void SubmitScore(int32_t score, const std::string& leaderboard);
void SetGameProgress(float percent);
// Forgets the connections.
void Reset();
}  // namespace CompetitionServices
