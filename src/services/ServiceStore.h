#pragma once
// The audio and quality services' way into the store: the few typed reads and
// writes they need, in one place.
#include <optional>
#include <string>

class ServiceStore {
 public:
  static std::optional<bool> GetBool(const std::string& key);
  static void SetBool(const std::string& key, bool value);
  static std::optional<int> GetInt(const std::string& key);
  static void SetInt(const std::string& key, int value);
  // Writes the store's file now.
  static void Save();
};
