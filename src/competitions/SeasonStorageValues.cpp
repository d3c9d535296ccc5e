// The competition logic's values in the store.
#include "competitions/SeasonManager.h"
#include "profile/GameStore.h"

// Saves and loads must build the same key, so the pairs below share one key function each. With no
// entry in the store the value reads as 0, which callers can't tell from a saved 0.
int32_t SeasonManager::loadValue(StorageKey key) {
  return GameStore::GetInt(ValueKey(key), 0);
}
void SeasonManager::saveValue(StorageKey key, int32_t value) {
  GameStore::SetInt(ValueKey(key), value);
}

// SeasonRound counts from 1 and the other keys from 0: without an entry, SeasonRound gives 1 and,
// say, a value for another key gives 0.
int32_t SeasonManager::loadSeasonValue(const SeasonDefinition& season, StorageKey key) {
  // A competition that was never played stands at its first match day.
  const int32_t def = key == StorageKey::SeasonRound ? 1 : 0;
  return GameStore::GetInt(SeasonValueKey(season, key), def);
}
void SeasonManager::saveSeasonValue(const SeasonDefinition& season, StorageKey key, int32_t value) {
  GameStore::SetInt(SeasonValueKey(season, key), value);
}

// The key is built from competition and team together, because one team may be listed in several
// competitions and needs a separate value in each.
int32_t SeasonManager::loadSeasonTeamValue(const SeasonDefinition& season,
                                           const TeamDefinition& team, StorageKey key) {
  return GameStore::GetInt(SeasonTeamValueKey(season, team, key), 0);
}
void SeasonManager::saveSeasonTeamValue(const SeasonDefinition& season, const TeamDefinition& team,
                                        StorageKey key, int32_t value) {
  GameStore::SetInt(SeasonTeamValueKey(season, team, key), value);
}

// Keyed by the menu entry instead of a competition; an absent entry reads as 0.
int32_t SeasonManager::loadGamemodeValue(const GameModeDefinition& gameMode, StorageKey key) {
  return GameStore::GetInt(GamemodeValueKey(gameMode, key), 0);
}
void SeasonManager::saveGamemodeValue(const GameModeDefinition& gameMode, StorageKey key,
                                      int32_t value) {
  GameStore::SetInt(GamemodeValueKey(gameMode, key), value);
}

// The same team can hold one value per menu entry here, apart from its competition values.
int32_t SeasonManager::loadGamemodeTeamValue(const GameModeDefinition& gameMode,
                                             const TeamDefinition& team, StorageKey key) {
  return GameStore::GetInt(GamemodeTeamValueKey(gameMode, team, key), 0);
}
void SeasonManager::saveGamemodeTeamValue(const GameModeDefinition& gameMode,
                                          const TeamDefinition& team, StorageKey key,
                                          int32_t value) {
  GameStore::SetInt(GamemodeTeamValueKey(gameMode, team, key), value);
}
