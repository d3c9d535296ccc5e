#pragma once
// Reads XML property-list documents into GameEnginePropertyList.
//
// Accepted: an optional declaration and document type (never resolved), the
// root "plist" holding one "dict"; values "dict", "array", "string", "data"
// (read as text), "integer" (32-bit), "real" (32-bit), "date", "true",
// "false"; self-closing empties; whitespace between elements. Refused with a
// log line, and nothing else happening: malformed XML, invalid UTF-8, a NUL,
// character references to 0, surrogates or beyond U+10FFFF, entity
// declarations, documents over 16 MiB or nested deeper than 512 levels,
// numbers and dates that do not parse. Entries read before an error stay.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/GameEnginePropertyList.h"

class PropertyListReader {
 public:
  static constexpr std::size_t kMaxDocumentBytes = 16u << 20;
  static constexpr int kMaxDepth = 512;

  // Reads `xml` into `table` (merging with what is there, as AddKeyValueToDict
  // does). `source` names the file in messages; empty means text.
  static bool Load(GameEnginePropertyList& table, std::string_view xml, std::string_view source);

  // A new table from a document; nullopt on any error, with the message in `error`.
  static std::optional<GameEnginePropertyList> Parse(std::string_view xml,
                                                     std::string* error = nullptr);
  // The same for a plain (not enciphered) file.
  static std::optional<GameEnginePropertyList> LoadFile(const std::filesystem::path& path,
                                                        std::string* error = nullptr);
};
