#pragma once
// The competition logic's own path to its values: key texts built once per
// competition and team (they only depend on asset names), and in-place
// updates of stored integers, so that a match day costs a few table lookups
// per team. Same table and same keys as SeasonManager's load/save operations.
#include <cstdint>
#include <string>

#include "competitions/SeasonManager.h"

class GameEnginePropertyList;

class SeasonManagerKeys {
 public:
  enum SlotField { kTeam1 = 0, kTeam2, kWins1, kWins2, kScores };

  static const std::string& Season(const SeasonDefinition& season, SeasonManager::StorageKey key);
  static const std::string& Team(const SeasonDefinition& season, const TeamDefinition& team,
                                 SeasonManager::StorageKey key);
  static const std::string& Slot(const SeasonDefinition& season, int32_t x, int32_t y,
                                 SlotField field);

  // A slot's integer fields (not kScores). Inside a Batch each is read
  // from the table once and then served from memory; writes go to both.
  static int32_t GetSlot(const SeasonDefinition& season, int32_t x, int32_t y, SlotField field);
  static void SetSlot(const SeasonDefinition& season, int32_t x, int32_t y, SlotField field,
                      int32_t value);
  // One knock-out match day: nothing but the competition logic touches the
  // slots while it lasts. Batches nest; the outermost one ends the caching.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  static GameEnginePropertyList& Table();
  static int32_t GetInt(const std::string& key, int32_t def);
  static void SetInt(const std::string& key, int32_t value);
  // Adds to the stored integer (a missing or unreadable value counts as 0).
  static void AddInt(const std::string& key, int32_t delta);

  // SeasonManager's load/save of the two competition scopes, on cached keys.
  static int32_t LoadSeason(const SeasonDefinition& season, SeasonManager::StorageKey key) {
    return GetInt(Season(season, key), key == SeasonManager::StorageKey::SeasonRound ? 1 : 0);
  }
  static void SaveSeason(const SeasonDefinition& season, SeasonManager::StorageKey key,
                         int32_t value) {
    SetInt(Season(season, key), value);
  }
  static int32_t LoadTeam(const SeasonDefinition& season, const TeamDefinition& team,
                          SeasonManager::StorageKey key) {
    return GetInt(Team(season, team, key), 0);
  }
  static void SaveTeam(const SeasonDefinition& season, const TeamDefinition& team,
                       SeasonManager::StorageKey key, int32_t value) {
    SetInt(Team(season, team, key), value);
  }
};
