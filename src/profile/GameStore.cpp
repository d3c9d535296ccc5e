#include "profile/GameStore.h"

#include "storage/GameEngineStorage.h"

namespace {
// The storage service's table; while the application quits (no service any
// more) a table of our own keeps the callers working.
GameEnginePropertyList& Table() {
  if (GameEngineStorage* storage = GameEngineStorage::Instance()) return storage->plist;
  static GameEnginePropertyList fallback;
  return fallback;
}
}  // namespace

namespace GameStore {
int32_t GetInt(const std::string& key, int32_t def) {
  return Table().getInt(key, def);
}
void SetInt(const std::string& key, int32_t value) {
  Table().setInt(key, value);
}
bool GetBool(const std::string& key, bool def) {
  return Table().getBool(key, def);
}
void SetBool(const std::string& key, bool value) {
  Table().setBool(key, value);
}
std::optional<std::string> GetString(const std::string& key) {
  if (!Table().GetValue(key)) return std::nullopt;
  return Table().getString(key);
}
void SetString(const std::string& key, const std::string& value) {
  Table().setString(key, value);
}
bool Has(const std::string& key) {
  return Table().GetValue(key) != nullptr;
}
void Remove(const std::string& key) {
  Table().Remove(key);
}
bool Save() {
  GameEngineStorage* storage = GameEngineStorage::Instance();
  return storage && storage->Save();
}
void ClearForTests() {
  Table().clear();
}
}  // namespace GameStore
