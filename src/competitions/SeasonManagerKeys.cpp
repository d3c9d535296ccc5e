/*
 * Builds the storage key texts of a competition, its teams and its knock-out slots once, and reads
 * and writes integers through them. For keeps one entry per competition address and rebuilds it
 * when the asset name differs; Season, Team and Slot hand out references to its texts. GetSlot and
 * SetSlot add a value cache that works while a Batch exists and is checked against the current
 * batch id. Outside a Batch they go straight to the property table that Table supplies.
 */
#include "competitions/SeasonManagerKeys.h"

#include <array>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>

#include "storage/GameEngineStorage.h"

namespace {
constexpr int kKeys = 22;
using K = SeasonManager::StorageKey;

struct TeamKeys {
  std::string asset;
  std::array<std::string, kKeys> keys;
};

struct SeasonKeys {
  std::string asset;
  std::array<std::string, kKeys> keys;
  // Flat index (x * 4 + y) * 5 + field, for 7 columns, 4 rows and 5 fields: slot 6/3 with kScores
  // is 139, the last one.
  std::array<std::string, 7 * 4 * 5> slots;
  std::array<int32_t, 7 * 4 * 5> slotValue{};
  std::array<uint32_t, 7 * 4 * 5> slotBatch{};  // batch id the value was read in
  std::unordered_map<const TeamDefinition*, TeamKeys> teams;
};

int gBatchDepth = 0;
uint32_t gBatchId = 0;

// By record address; an entry whose asset name no longer matches is rebuilt,
// so a record freed and another placed at its address still gets its own keys.
std::unordered_map<const SeasonDefinition*, SeasonKeys>& Cache() {
  static std::unordered_map<const SeasonDefinition*, SeasonKeys> cache;
  return cache;
}

SeasonKeys& For(const SeasonDefinition& season) {
  // Map nodes never move, so the last entry can be kept by address.
  static const SeasonDefinition* lastSeason = nullptr;
  static SeasonKeys* lastKeys = nullptr;
  if (&season == lastSeason && lastKeys->asset == season.assetName) return *lastKeys;
  SeasonKeys& e = Cache()[&season];
  lastSeason = &season;
  lastKeys = &e;
  // A new entry has an empty asset text and would match a season with an empty name, so an empty
  // first key also triggers the build.
  if (e.asset != season.assetName || e.keys[0].empty()) {
    e.asset = season.assetName;
    e.teams.clear();
    // Values read under the old asset name must not be served. The first Batch takes id 1, so 0
    // marks a value as unread.
    e.slotBatch.fill(0);
    for (int k = 0; k < kKeys; ++k)
      e.keys[k] = SeasonManager::SeasonValueKey(season, static_cast<K>(k));
    // The order must follow SlotField, because the field number picks the suffix: kWins1 is 2 and
    // gives ".wins1".
    static constexpr const char* kSuffix[] = {".team1", ".team2", ".wins1", ".wins2", ".scores"};
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 4; ++y)
        for (int f = 0; f < 5; ++f)
          e.slots[(x * 4 + y) * 5 + f] = SeasonManager::KOSlotKey(season, x, y, kSuffix[f]);
  }
  return e;
}
}  // namespace

const std::string& SeasonManagerKeys::Season(const SeasonDefinition& season, K key) {
  return For(season).keys[static_cast<size_t>(key)];
}

const std::string& SeasonManagerKeys::Team(const SeasonDefinition& season,
                                           const TeamDefinition& team, K key) {
  TeamKeys& t = For(season).teams[&team];
  if (t.asset != team.assetName || t.keys[0].empty()) {
    t.asset = team.assetName;
    for (int k = 0; k < kKeys; ++k)
      t.keys[k] = SeasonManager::SeasonTeamValueKey(season, team, static_cast<K>(k));
  }
  return t.keys[static_cast<size_t>(key)];
}

const std::string& SeasonManagerKeys::Slot(const SeasonDefinition& season, int32_t x, int32_t y,
                                           SlotField field) {
  if (x < 0 || x >= 7 || y < 0 || y >= 4) {
    // The returned reference holds its text until the next call for an outside slot on this
    // thread.
    static thread_local std::string outside;
    outside = SeasonManager::KOSlotKey(season, x, y, "");
    return outside;
  }
  return For(season).slots[static_cast<size_t>((x * 4 + y) * 5 + field)];
}

SeasonManagerKeys::Batch::Batch() {
  // A new id makes earlier cached values stale at once without clearing the arrays. A nested Batch
  // keeps the id, and so the values already read.
  if (gBatchDepth++ == 0) ++gBatchId;
}

SeasonManagerKeys::Batch::~Batch() {
  --gBatchDepth;
}

int32_t SeasonManagerKeys::GetSlot(const SeasonDefinition& season, int32_t x, int32_t y,
                                   SlotField field) {
  if (gBatchDepth == 0 || x < 0 || x >= 7 || y < 0 || y >= 4)
    return GetInt(Slot(season, x, y, field), 0);
  SeasonKeys& e = For(season);
  const auto i = static_cast<size_t>((x * 4 + y) * 5 + field);
  if (e.slotBatch[i] != gBatchId) {
    e.slotValue[i] = GetInt(e.slots[i], 0);
    e.slotBatch[i] = gBatchId;
  }
  return e.slotValue[i];
}

void SeasonManagerKeys::SetSlot(const SeasonDefinition& season, int32_t x, int32_t y,
                                SlotField field, int32_t value) {
  // The table is written on every path, so the end of a Batch has nothing to flush.
  SetInt(Slot(season, x, y, field), value);
  if (gBatchDepth == 0 || x < 0 || x >= 7 || y < 0 || y >= 4) return;
  SeasonKeys& e = For(season);
  const auto i = static_cast<size_t>((x * 4 + y) * 5 + field);
  e.slotValue[i] = value;
  e.slotBatch[i] = gBatchId;
}

GameEnginePropertyList& SeasonManagerKeys::Table() {
  if (GameEngineStorage* storage = GameEngineStorage::Instance()) return storage->plist;
  static GameEnginePropertyList fallback;  // while the application quits
  return fallback;
}

int32_t SeasonManagerKeys::GetInt(const std::string& key, int32_t def) {
  return Table().getInt(key, def);
}

void SeasonManagerKeys::SetInt(const std::string& key, int32_t value) {
  GameEnginePropertyList& t = Table();
  // Overwrites a stored integer where it lies; a missing key or a value of another type goes
  // through setInt.
  if (PropertyListValue* v = t.Find(key)) {
    if (int32_t* i = v->get<int32_t>()) {
      *i = value;
      return;
    }
  }
  t.setInt(key, value);
}

void SeasonManagerKeys::AddInt(const std::string& key, int32_t delta) {
  GameEnginePropertyList& t = Table();
  if (PropertyListValue* v = t.Find(key)) {
    if (int32_t* i = v->get<int32_t>()) {
      *i += delta;
      return;
    }
    t.setInt(key, v->ToInt32().value_or(0) + delta);
    return;
  }
  t.setInt(key, delta);
}
