// Key texts of the competition logic's stored values.
#include <array>

#include "competitions/SeasonManager.h"

namespace {
// Indexed by the number of the StorageKey, so the order here must follow the enum. The texts are
// part of the stored keys: changing one cuts off the values already saved under it. With fewer
// than 22 entries the rest would be null pointers.
constexpr std::array<const char*, 22> kKeyNames = {
    "GameModeFingerShownNew",
    "GamesWon",
    "LeaderboardWorldRankings",
    "Trophy1",
    "Trophy2",
    "Trophy3",
    "TrophyGoldCount",
    "TrophySilverCount",
    "TrophyBronzeCount",
    "SeasonTeam",
    "SeasonRound",
    "SeasonPoints",
    "SeasonGames",
    "SeasonLost",
    "SeasonWon",
    "SeasonDraw",
    "SeasonRankCurrent",
    "SeasonRankPast",
    "SeasonLastFinishingRank",
    "SeasonLastFinishingKORound",
    "SeasonQualifiedKO",
    "ProgressCompleted",
};
}  // namespace

const char* SeasonManager::StorageKeyName(StorageKey key) {
  const auto i = static_cast<int32_t>(key);
  // A number outside the table gives an empty text, never null, so the key builders can append it.
  return i >= 0 && i < static_cast<int32_t>(kKeyNames.size()) ? kKeyNames[i] : "";
}

std::string SeasonManager::ValueKey(StorageKey key) {
  return StorageKeyName(key);
}

// For an asset named Cup the round is stored under Cup.SeasonRound.
std::string SeasonManager::SeasonValueKey(const SeasonDefinition& season, StorageKey key) {
  return season.assetName + "." + StorageKeyName(key);
}

// The team comes between competition and value, as in Cup.TeamA.SeasonPoints, so a team has
// separate tallies in each competition.
std::string SeasonManager::SeasonTeamValueKey(const SeasonDefinition& season,
                                              const TeamDefinition& team, StorageKey key) {
  return season.assetName + "." + team.assetName + "." + StorageKeyName(key);
}

// Uses the mode's own key prefix, not its asset name, so modes with the same prefix share their
// values.
std::string SeasonManager::GamemodeValueKey(const GameModeDefinition& gameMode, StorageKey key) {
  return gameMode.gameSettingsStorageKeyPrefix + "." + StorageKeyName(key);
}

std::string SeasonManager::GamemodeTeamValueKey(const GameModeDefinition& gameMode,
                                                const TeamDefinition& team, StorageKey key) {
  return gameMode.gameSettingsStorageKeyPrefix + "." + team.assetName + "." + StorageKeyName(key);
}
