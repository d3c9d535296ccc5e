#pragma once
// The competition logic service. This header holds its small enumerations and
// the persistent-key scheme; the season logic itself extends the class.
#include <cstdint>
#include <string>

#include "competitions/GameModeDefinition.h"
#include "competitions/SeasonDefinition.h"
#include "competitions/TeamDefinition.h"
#include "engine/GameEngineSingleton.h"

class SeasonManager : public GameEngineSingleton<SeasonManager> {
 public:
  // Stored as its number; a higher number is a better trophy.
  enum class Trophy : int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

  // The championship's groups, as indices into its group list.
  enum class EMGroup : int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

  // The key text of a value is the enumerator's name.
  enum class StorageKey : int32_t {
    GameModeFingerShownNew = 0,
    GamesWon = 1,
    LeaderboardWorldRankings = 2,
    Trophy1 = 3,
    Trophy2 = 4,
    Trophy3 = 5,
    TrophyGoldCount = 6,
    TrophySilverCount = 7,
    TrophyBronzeCount = 8,
    SeasonTeam = 9,
    SeasonRound = 10,
    SeasonPoints = 11,
    SeasonGames = 12,
    SeasonLost = 13,
    SeasonWon = 14,
    SeasonDraw = 15,
    SeasonRankCurrent = 16,
    SeasonRankPast = 17,
    SeasonLastFinishingRank = 18,
    SeasonLastFinishingKORound = 19,
    SeasonQualifiedKO = 20,
    ProgressCompleted = 21,
  };

  // "GamesWon" ...; "" for a number outside the enumeration.
  static const char* StorageKeyName(StorageKey key);

  // Key texts of each scope.
  static std::string ValueKey(StorageKey key);
  static std::string SeasonValueKey(const SeasonDefinition& season, StorageKey key);
  static std::string SeasonTeamValueKey(const SeasonDefinition& season, const TeamDefinition& team,
                                        StorageKey key);
  static std::string GamemodeValueKey(const GameModeDefinition& gameMode, StorageKey key);
  static std::string GamemodeTeamValueKey(const GameModeDefinition& gameMode,
                                          const TeamDefinition& team, StorageKey key);

  // One value of each scope in the store's table. A missing value reads 0,
  // except a competition's SeasonRound, which reads 1. Saves change the
  // in-memory table only; callers persist.
  static int32_t loadValue(StorageKey key);
  static void saveValue(StorageKey key, int32_t value);
  static int32_t loadSeasonValue(const SeasonDefinition& season, StorageKey key);
  static void saveSeasonValue(const SeasonDefinition& season, StorageKey key, int32_t value);
  static int32_t loadSeasonTeamValue(const SeasonDefinition& season, const TeamDefinition& team,
                                     StorageKey key);
  static void saveSeasonTeamValue(const SeasonDefinition& season, const TeamDefinition& team,
                                  StorageKey key, int32_t value);
  static int32_t loadGamemodeValue(const GameModeDefinition& gameMode, StorageKey key);
  static void saveGamemodeValue(const GameModeDefinition& gameMode, StorageKey key, int32_t value);
  static int32_t loadGamemodeTeamValue(const GameModeDefinition& gameMode,
                                       const TeamDefinition& team, StorageKey key);
  static void saveGamemodeTeamValue(const GameModeDefinition& gameMode, const TeamDefinition& team,
                                    StorageKey key, int32_t value);
};
