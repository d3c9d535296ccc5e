// Creation, and the global records: matches won, the leaderboard score and
// the game-progress percentage.
#include <algorithm>

#include "competitions/CompetitionServices.h"
#include "competitions/SeasonManager.h"
#include "platform/io/Log.h"
#include "profile/Defs.h"
#include "profile/PlayerProfile.h"

namespace {
using K = SeasonManager::StorageKey;
}

// The hook is installed only while none is set, so a second call leaves an earlier hook in place.
void SeasonManager::Initialize() {
  BuildRoundTables();
  // The profile's season reset clears this logic's records too.
  if (!PlayerProfile::resetSeasonProgressHook)
    PlayerProfile::resetSeasonProgressHook = [](SeasonDefinition& season) {
      // The instance is looked up when the hook runs, not captured here, so a reset without a
      // manager does nothing.
      if (SeasonManager* manager = SeasonManager::Instance()) manager->ResetSeason(season);
    };
}

void SeasonManager::BuildRoundTables() {
  PlayerProfile* profile = PlayerProfile::Instance();
  if (!profile) return;
  // Fixture indices follow the list order, and the competition menu lists
  // teams by name; taking that order from the start keeps a running
  // competition's fixtures the same from one session to the next.
  for (SeasonDefinition* season : profile->seasonDefinitions) {
    if (!season) continue;
    SortTeamsByName(*season);
    BuildRoundTable(*season);
  }
}

// Feeds up to three independent records from one match; without both teams nothing is recorded at
// all.
void SeasonManager::RecordMatchResult(const MatchResult& r) {
  if (!r.team1 || !r.team2) return;
  // The score array is read from index 1, so a 3:1 win passes a goal difference of 2.
  if (r.countsForScore() && r.winner == 1)
    submitScoreAndAchievement(*r.team1, *r.team2, r.score[1] - r.score[2], r.level);
  // Any winner other than 1 stores Silver.
  if (r.gameMode && (r.quickGame || r.space || r.shootoutMode) && !r.multiplayer)
    saveTrophy(*r.gameMode, *r.team1, r.winner == 1 ? Trophy::Gold : Trophy::Silver);
  if (r.season && r.gameMode && r.gameMode->seasonDefinition)
    simuRound(*r.gameMode->seasonDefinition, r.team1, r.team2, static_cast<GameTeam>(r.winner),
              r.score[1], r.score[2]);
}

void SeasonManager::submitScoreAndAchievement(const TeamDefinition& team1,
                                              const TeamDefinition& team2, int32_t goalDifference,
                                              int32_t level) {
  // The count is read before it is raised, so 0 marks the first win and the achievement is
  // unlocked just then.
  const int32_t g = loadValue(K::GamesWon);
  saveValue(K::GamesWon, g + 1);
  if (g == 0) CompetitionServices::UnlockAchievement(Defs::achievementFirstWin);

  // Positive when the beaten team is the stronger one, which raises the score. The cast widens the
  // whole sum to 64 bits.
  const int64_t strength = static_cast<int64_t>(team2.goal) + team2.defense + team2.offense -
                           team1.goal - team1.defense - team1.offense;
  // A win by 2 goals at level 1 against a team 15 strength points better adds (20 + 200 + 15) * 2
  // = 470.
  const int64_t add = (static_cast<int64_t>(goalDifference) * 10 + 200 + strength) * (level + 1);
  // The sum is formed in 64 bits and held at the int32_t limits, so a huge total stops there
  // instead of wrapping.
  const int64_t total =
      std::clamp<int64_t>(loadValue(K::LeaderboardWorldRankings) + add, INT32_MIN, INT32_MAX);
  saveValue(K::LeaderboardWorldRankings, static_cast<int32_t>(total));
  persist();

  if (leaderboardsSupported)
    CompetitionServices::SubmitScore(
        static_cast<int32_t>(total),
        amazonPlatform ? Defs::leaderboardWorldRankingsAmazon : Defs::leaderboardWorldRankings);
}

// Four game modes give 4 percent each and each completed competition 7, so twelve competitions
// reach 16 + 84 = 100.
int32_t SeasonManager::submitGameProgress() {
  int32_t progress = 0;
  PlayerProfile* profile = PlayerProfile::Instance();
  if (profile) {
    for (const char* word : {"Tutorial", "QuickGame", "Shootout", "Skillgame"}) {
      // Only the first mode whose asset name contains the word counts; later matches are not
      // looked at.
      auto it =
          std::find_if(profile->gameModeDefinitions.begin(), profile->gameModeDefinitions.end(),
                       [word](const GameModeDefinition* m) {
                         return m && m->assetName.find(word) != std::string::npos;
                       });
      if (it != profile->gameModeDefinitions.end() &&
          loadGamemodeValue(**it, K::ProgressCompleted) > 0)
        progress += 4;
    }
    for (const SeasonDefinition* season : profile->seasonDefinitions)
      if (season && loadSeasonValue(*season, K::ProgressCompleted) > 0) progress += 7;
  }
  // A thirteenth completed competition would make 107 without this limit.
  progress = std::clamp(progress, 0, 100);
  Log::Info("### GameProgress: " + std::to_string(progress));
  CompetitionServices::SetGameProgress(static_cast<float>(progress));
  return progress;
}
