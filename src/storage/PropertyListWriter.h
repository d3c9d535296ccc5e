#pragma once
// Writes GameEnginePropertyList as an XML property-list document: the
// declaration, the property-list document type, root "plist" version "1.0"
// holding one "dict". On one line by default; indented for people to read.
#include <optional>
#include <string>

#include "storage/GameEnginePropertyList.h"

struct PropertyListWriterOptions {
  bool indent = false;  // one element per line, two blanks per level
};

class PropertyListWriter {
 public:
  using Options = PropertyListWriterOptions;

  // nullopt when a value cannot be written (nesting deeper than the reader
  // accepts) or the document would be larger than the reader takes, with the
  // reason in `error`.
  static std::optional<std::string> Write(const GameEnginePropertyList& table, Options options = {},
                                          std::string* error = nullptr);
  // One value as an element ("<integer>5</integer>", "<dict>...</dict>").
  static std::optional<std::string> WriteValue(const PropertyListValue& value,
                                               Options options = {});
};
