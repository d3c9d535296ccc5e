/*
 * Passes typed reads and writes straight to the property list of the storage singleton. Without a
 * storage, reads give nullopt and writes do nothing. Save is a separate step that callers take
 * after their writes.
 */
#include "services/ServiceStore.h"

#include "storage/GameEngineStorage.h"

namespace {
GameEnginePropertyList* Table() {
  GameEngineStorage* storage = GameEngineStorage::Instance();
  return storage ? &storage->plist : nullptr;
}
}  // namespace

std::optional<bool> ServiceStore::GetBool(const std::string& key) {
  GameEnginePropertyList* t = Table();
  // A missing key gives nullopt, so the caller can tell an unset value from a stored false.
  if (!t || !t->Contains(key)) return std::nullopt;
  return t->getBool(key);
}

void ServiceStore::SetBool(const std::string& key, bool value) {
  if (GameEnginePropertyList* t = Table()) t->setBool(key, value);
}

std::optional<int> ServiceStore::GetInt(const std::string& key) {
  GameEnginePropertyList* t = Table();
  if (!t || !t->Contains(key)) return std::nullopt;
  return t->getInt(key);
}

void ServiceStore::SetInt(const std::string& key, int value) {
  if (GameEnginePropertyList* t = Table()) t->setInt(key, value);
}

void ServiceStore::Save() {
  if (GameEngineStorage* storage = GameEngineStorage::Instance()) storage->Save();
}
