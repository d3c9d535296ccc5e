#pragma once
// The logic of `brasquell save`: inspect and edit save files.
//
// Works on the game's save file unless `file` is given; enciphered with the
// storage key unless `keyText` names another key or `plain` is set. Every
// command returns 0, or prints one line on `err` and returns 1; a failing
// command writes nothing over any file.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "storage/GameEnginePropertyList.h"

struct SaveToolOptions {
  std::filesystem::path file;          // empty: the game's save file
  std::optional<std::string> keyText;  // another key text than the storage key
  bool plain = false;                  // the file is a plain document
};

class SaveTool {
 public:
  SaveTool(SaveToolOptions options, std::ostream& out, std::ostream& err);

  // The table as an indented property-list document.
  int Dump();
  // The value at KEY ("/" separates nested tables): plain values as text,
  // dates in UTC, tables and lists as indented elements.
  int Get(std::string_view key);
  // type: string, integer, real, bool or date. Missing tables on the way are made.
  int Set(std::string_view key, std::string_view value, std::string_view type);
  int Remove(std::string_view key);
  // Between an enciphered file and a plain document; the document text is kept as it is.
  int Decrypt(const std::filesystem::path& in, const std::filesystem::path& out);
  int Encrypt(const std::filesystem::path& in, const std::filesystem::path& out);

 private:
  std::filesystem::path File() const;
  std::optional<std::string> Key() const;
  // Reads and checks a document; the text in `text` when given.
  std::optional<GameEnginePropertyList> Load(const std::filesystem::path& file,
                                             const std::optional<std::string>& key,
                                             std::string* text = nullptr);
  bool Store(const GameEnginePropertyList& table);
  bool WriteOut(const std::filesystem::path& path, std::string_view bytes);
  int Fail(const std::string& message);

  SaveToolOptions options_;
  std::ostream& out_;
  std::ostream& err_;
};
