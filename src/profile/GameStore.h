#pragma once
// The profile's and the competition logic's view of the persistent table.
// Every stored value of these layers goes through here, so the table behind
// it can change in one place. Keys compare without regard to letter case.
#include <cstdint>
#include <optional>
#include <string>

namespace GameStore {
int32_t GetInt(const std::string& key, int32_t def);
void SetInt(const std::string& key, int32_t value);
bool GetBool(const std::string& key, bool def);
void SetBool(const std::string& key, bool value);
// Absent when the key is missing.
std::optional<std::string> GetString(const std::string& key);
void SetString(const std::string& key, const std::string& value);
bool Has(const std::string& key);
void Remove(const std::string& key);
// Writes the table to its file; false when the write failed.
bool Save();
// Tests: forget every value.
void ClearForTests();
}  // namespace GameStore
