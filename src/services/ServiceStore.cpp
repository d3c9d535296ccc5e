#include "services/ServiceStore.h"

#include <map>
#include <variant>

namespace {
// Held in memory until the storage service is merged in.
std::map<std::string, std::variant<bool, int>>& Table() {
  static std::map<std::string, std::variant<bool, int>> table;
  return table;
}
}  // namespace

std::optional<bool> ServiceStore::GetBool(const std::string& key) {
  auto it = Table().find(key);
  if (it == Table().end() || !std::holds_alternative<bool>(it->second)) return std::nullopt;
  return std::get<bool>(it->second);
}
void ServiceStore::SetBool(const std::string& key, bool value) { Table()[key] = value; }
std::optional<int> ServiceStore::GetInt(const std::string& key) {
  auto it = Table().find(key);
  if (it == Table().end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
  return std::get<int>(it->second);
}
void ServiceStore::SetInt(const std::string& key, int value) { Table()[key] = value; }
void ServiceStore::Save() {}
