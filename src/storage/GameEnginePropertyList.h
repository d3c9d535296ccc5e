#pragma once
// The game's key-value table, read from and written as XML property lists.
//
// Keys compare without letter case ("MuteMusic" and "mutemusic" are one key)
// and keep the spelling they were first stored with. The order of entries is
// unspecified: nothing may rely on it.
//
//   GameEnginePropertyList t;
//   t.setInt("StartCount", 1);
//   t.getInt("Season/Round", 0);       // a key with "/" is a path through nested tables
//   t.SaveToFile(path, keyText);       // enciphered when a key is given
//
// The document reader and writer are PropertyListReader and PropertyListWriter.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/PropertyListValue.h"

class GameEnginePropertyList {
 public:
  struct Entry {
    std::string key;
    PropertyListValue value;
  };

  GameEnginePropertyList() = default;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear();
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // The entry under exactly `key` (no path handling); nullptr when missing.
  const PropertyListValue* Find(std::string_view key) const;
  PropertyListValue* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Removes the entry under exactly `key`; false when there was none.
  bool Remove(std::string_view key);
  // Stores (or replaces) under exactly `key`. Refused with a warning, returning
  // nullptr, for an empty key or text that is not valid UTF-8 or holds a NUL:
  // such a table could not be written and read back.
  PropertyListValue* setValue(std::string_view key, PropertyListValue value);

  // Files. `keyText` given: the file is enciphered (GameEngineCrypt).
  // Clears the table, then reads; true when the whole file was read. On
  // failure `error` says why in words a player can read; entries read before
  // a damaged part stay.
  bool LoadFromFile(const std::filesystem::path& file, const std::optional<std::string>& decryptKey,
                    std::string* error = nullptr);
  // Reads a document into the table without clearing it first.
  bool LoadFromString(std::string_view text);
  // False only when the document cannot be built (nothing is written); a
  // failed write still returns true. Both are logged and notified to the user.
  // `written` (when given) tells whether the file now holds the table.
  bool SaveToFile(const std::filesystem::path& file, const std::optional<std::string>& encryptKey,
                  bool* written = nullptr) const;
  // The same write, but any failure (document or file) returns false with `error`.
  bool WriteFile(const std::filesystem::path& file, const std::optional<std::string>& encryptKey,
                 std::string* error = nullptr) const;

  // Lookups: a key holding "/" is a path through nested tables.
  const PropertyListValue* GetValue(std::string_view key) const;
  PropertyListValue* GetValue(std::string_view key);
  // nullptr (the default) when a component is missing or passes through a non-table.
  const PropertyListValue* GetValueForPath(std::string_view path) const;
  PropertyListValue GetValueForPath(std::string_view path, PropertyListValue def) const;
  // The nested table at `key` (paths allowed); nullptr when missing or not a table.
  const GameEnginePropertyList* getPropertyList(std::string_view key) const;
  GameEnginePropertyList* getPropertyList(std::string_view key);

  // Typed reads; `def` when the key is missing or its value does not convert.
  std::string getString(std::string_view key, std::string def = {}) const;
  bool getBool(std::string_view key, bool def = false) const;
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  double getDouble(std::string_view key, double def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  DateTime getDate(std::string_view key, DateTime date = DateTime::MinValue()) const;

  // Typed writes under exactly `key`; each returns the value given.
  std::string setString(std::string_view key, std::string v);
  bool setBool(std::string_view key, bool v);
  std::int32_t setInt(std::string_view key, std::int32_t v);
  std::int64_t setLong(std::string_view key, std::int64_t v);
  float setFloat(std::string_view key, float v);
  double setDouble(std::string_view key, double v);
  DateTime setDate(std::string_view key, DateTime date);
  // Adds to the stored 32-bit integer (wrapping like it), or stores `v`; the new value.
  std::int32_t addInt(std::string_view key, std::int32_t v);

  // The loader's insert-or-merge step: tables merge entry by entry, lists
  // append, other values of the same kind replace, a kind change replaces
  // with a warning. Fails on an empty key or a missing value.
  bool AddKeyValueToDict(std::string_view key, const ValueObject* value);
  bool AddKeyValueToDict(std::string_view key, PropertyListValue value);

  // Removes every entry for which `removeKeyFunction(table, entry)` is true.
  void RemoveKeys(
      const std::function<bool(const GameEnginePropertyList&, const Entry&)>& removeKeyFunction);
  // Writes every entry to the log: `intend` blanks, 'key' => 'value'; nested
  // tables follow, indented by 2 more.
  void Dump(int intend = 0) const;

  // "GameEnginePropertyList(N entries)".
  std::string ToText() const;
  bool operator==(const GameEnginePropertyList& other) const;

 private:
  void Reindex();

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;  // folded key -> entry
};
