#include "storage/SaveTool.h"

#include "platform/io/FileOps.h"
#include "storage/GameEngineCrypt.h"
#include "storage/GameEngineStorage.h"
#include "storage/NumberText.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"
#include "storage/StorageFile.h"
#include "storage/StorageSettings.h"
#include "storage/Utf8.h"

namespace {
// The reader's lines begin with the class name; the tool's own line says it once.
std::string Reason(std::string line) {
  constexpr std::string_view prefix = "GameEnginePropertyList: ";
  if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
  return line;
}

std::string Quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

std::optional<PropertyListValue> ParseTyped(std::string_view value, std::string_view type,
                                            std::string& why) {
  if (type == "string") return PropertyListValue(value);
  if (type == "integer") {
    if (auto v = NumberText::ParseInt32(value)) return PropertyListValue(*v);
    why = "not a 32-bit integer";
  } else if (type == "real") {
    if (auto v = NumberText::ParseFloat(value)) return PropertyListValue(*v);
    why = "not a real number";
  } else if (type == "bool") {
    std::string v = Utf8::FoldCase(value);
    if (v == "true" || v == "yes" || v == "1") return PropertyListValue(true);
    if (v == "false" || v == "no" || v == "0") return PropertyListValue(false);
    why = "not a boolean (true, false, yes, no, 1, 0)";
  } else if (type == "date") {
    if (auto v = DateTime::Parse(value)) return PropertyListValue(*v);
    why = "not a date (such as 2016-05-01T14:03:27Z)";
  } else {
    why = "unknown type (string, integer, real, bool or date)";
  }
  return std::nullopt;
}

// Splits "a/b/c" into the parent path and the last key.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view key) {
  std::size_t slash = key.rfind('/');
  if (slash == std::string_view::npos) return {{}, key};
  return {key.substr(0, slash), key.substr(slash + 1)};
}
}  // namespace

SaveTool::SaveTool(SaveToolOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

std::filesystem::path SaveTool::File() const {
  if (!options_.file.empty()) return options_.file;
  return GameEngineStorage::GetInternalStoragePath(GameEngineStorage::kStorageFileName);
}

std::optional<std::string> SaveTool::Key() const {
  if (options_.plain) return std::nullopt;
  return options_.keyText ? *options_.keyText : StorageSettings::StorageKeyText();
}

int SaveTool::Fail(const std::string& message) {
  err_ << "brasquell save: " << message << "\n";
  return 1;
}

std::optional<GameEnginePropertyList> SaveTool::Load(const std::filesystem::path& file,
                                                     const std::optional<std::string>& key,
                                                     std::string* text) {
  if (!Files::Exists(file)) {
    Fail("no such file: " + Quoted(file));
    return std::nullopt;
  }
  std::string why;
  auto bytes = Files::ReadAll(file, PropertyListReader::kMaxDocumentBytes, &why);
  if (!bytes) {
    Fail("cannot read " + Quoted(file) + ": " + why);
    return std::nullopt;
  }
  std::string doc = std::move(*bytes);
  if (key) {
    if (key->size() != 16 && key->size() != 24 && key->size() != 32) {
      Fail("the key text must be 16, 24 or 32 bytes long");
      return std::nullopt;
    }
    auto plain = GameEngineCrypt::decrypt(doc, *key);
    if (!plain) {
      Fail("cannot decipher " + Quoted(file) + ": wrong key, damaged data or not enciphered");
      return std::nullopt;
    }
    doc = std::move(*plain);
  }
  auto table = PropertyListReader::Parse(doc, &why);
  if (!table) {
    Fail(Quoted(file) + " is not a readable property list: " + Reason(why));
    return std::nullopt;
  }
  if (text) *text = std::move(doc);
  return table;
}

bool SaveTool::WriteOut(const std::filesystem::path& path, std::string_view bytes) {
  std::string why;
  if (!StorageFile::WriteAtomically(path, bytes, &why)) {
    Fail("cannot write " + Quoted(path) + ": " + why);
    return false;
  }
  return true;
}

bool SaveTool::Store(const GameEnginePropertyList& table) {
  std::string why;
  auto doc = PropertyListWriter::Write(table, {}, &why);
  if (!doc) {
    Fail("cannot build the document: " + why);
    return false;
  }
  std::string bytes = std::move(*doc);
  if (auto key = Key()) {
    auto enc = GameEngineCrypt::encrypt(bytes, *key);
    if (!enc) {
      Fail("cannot encipher the document");
      return false;
    }
    bytes = std::move(*enc);
  }
  return WriteOut(File(), bytes);
}

int SaveTool::Dump() {
  auto table = Load(File(), Key());
  if (!table) return 1;
  out_ << *PropertyListWriter::Write(*table, {.indent = true});
  return 0;
}

int SaveTool::Get(std::string_view key) {
  auto table = Load(File(), Key());
  if (!table) return 1;
  const PropertyListValue* v = table->GetValue(key);
  if (!v) return Fail("no key '" + std::string(key) + "' in " + Quoted(File()));
  if (v->isDict() || v->isArray()) {
    auto text = PropertyListWriter::WriteValue(*v, {.indent = true});
    if (!text) return Fail("cannot show the value of '" + std::string(key) + "'");
    out_ << *text;
  } else if (auto* d = v->get<DateTime>()) {
    out_ << d->ToRoundTripUtc() << "\n";
  } else {
    out_ << v->ToText() << "\n";
  }
  return 0;
}

int SaveTool::Set(std::string_view key, std::string_view value, std::string_view type) {
  std::string why;
  auto typed = ParseTyped(value, type, why);
  if (!typed)
    return Fail("bad value '" + std::string(value) + "' for type " + std::string(type) + ": " +
                why);
  auto table = Load(File(), Key());
  if (!table) return 1;
  auto [parentPath, last] = SplitLast(key);
  if (last.empty()) return Fail("empty key in '" + std::string(key) + "'");
  GameEnginePropertyList* parent = &*table;
  for (std::size_t start = 0; !parentPath.empty();) {
    std::size_t slash = parentPath.find('/', start);
    std::string_view part = parentPath.substr(start, slash - start);
    if (part.empty()) return Fail("empty key in '" + std::string(key) + "'");
    PropertyListValue* next = parent->Find(part);
    if (!next) next = parent->setValue(part, PropertyListValue(GameEnginePropertyList()));
    if (!next || !next->dict())
      return Fail("'" + std::string(part) + "' in '" + std::string(key) + "' is not a table");
    parent = next->dict();
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (!parent->setValue(last, std::move(*typed))) return Fail("the key or text is not valid UTF-8");
  return Store(*table) ? 0 : 1;
}

int SaveTool::Remove(std::string_view key) {
  auto table = Load(File(), Key());
  if (!table) return 1;
  auto [parentPath, last] = SplitLast(key);
  GameEnginePropertyList* parent =
      parentPath.empty() ? &*table : table->getPropertyList(parentPath);
  if (!parent || !parent->Remove(last))
    return Fail("no key '" + std::string(key) + "' in " + Quoted(File()));
  return Store(*table) ? 0 : 1;
}

int SaveTool::Decrypt(const std::filesystem::path& in, const std::filesystem::path& out) {
  auto key = options_.keyText ? *options_.keyText : StorageSettings::StorageKeyText();
  std::string text;
  if (!Load(in, key, &text)) return 1;
  return WriteOut(out, text) ? 0 : 1;
}

int SaveTool::Encrypt(const std::filesystem::path& in, const std::filesystem::path& out) {
  auto key = options_.keyText ? *options_.keyText : StorageSettings::StorageKeyText();
  std::string text;
  if (!Load(in, std::nullopt, &text)) return 1;
  auto enc = GameEngineCrypt::encrypt(text, key);
  if (!enc) return Fail("cannot encipher: the key text must be 16, 24 or 32 bytes long");
  return WriteOut(out, *enc) ? 0 : 1;
}
