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
  std::array<std::string, 7 * 4 * 5> slots;
  std::unordered_map<const TeamDefinition*, TeamKeys> teams;
};

// By record address; an entry whose asset name no longer matches is rebuilt,
// so a record freed and another placed at its address still gets its own keys.
std::unordered_map<const SeasonDefinition*, SeasonKeys>& Cache() {
  static std::unordered_map<const SeasonDefinition*, SeasonKeys> cache;
  return cache;
}

SeasonKeys& For(const SeasonDefinition& season) {
  SeasonKeys& e = Cache()[&season];
  if (e.asset != season.assetName || e.keys[0].empty()) {
    e.asset = season.assetName;
    e.teams.clear();
    for (int k = 0; k < kKeys; ++k)
      e.keys[k] = SeasonManager::SeasonValueKey(season, static_cast<K>(k));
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
    static thread_local std::string outside;
    outside = SeasonManager::KOSlotKey(season, x, y, "");
    return outside;
  }
  return For(season).slots[static_cast<size_t>((x * 4 + y) * 5 + field)];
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
