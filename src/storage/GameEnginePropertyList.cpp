/*
 * Keeps named values in insertion order and moves them between memory and files. entries_ holds
 * the values and index_ maps each case-folded key to a position in it, so code that shifts entries
 * must rebuild the index. Loading reads, deciphers if a key is given, and parses; saving builds
 * the document, enciphers it if asked and writes it atomically. The typed getters look up through
 * GetValue, which takes a slash as a step into a nested table, and fall back to the caller's
 * default. The setters go through setValue, which checks key and text first.
 */
#include "storage/GameEnginePropertyList.h"

#include <climits>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "storage/GameEngineCrypt.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"
#include "storage/StorageFile.h"
#include "storage/StorageSettings.h"
#include "storage/Utf8.h"

namespace {
constexpr const char* kSaveFailedNotice =
    "Failed to save game data. Check if you have enough space in your internal storage.";

bool StorableText(std::string_view s) {
  return s.find('\0') == std::string_view::npos && Utf8::IsValid(s);
}
}  // namespace

void GameEnginePropertyList::clear() {
  entries_.clear();
  index_.clear();
}

// Rebuilds the positions from entries_: after entry 1 of four is erased, the former entries 2 and
// 3 sit at 1 and 2.
void GameEnginePropertyList::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_[Utf8::FoldCase(entries_[i].key)] = i;
}

namespace {
// Lookups fold into one reused buffer: most keys are longer than the small
// string buffer, and an allocation per read was most of a season's cost.
const std::string& FoldedForLookup(std::string_view key) {
  // The next lookup on this thread overwrites the buffer, so the returned reference must be used
  // up before another one.
  static thread_local std::string scratch;
  Utf8::FoldCaseInto(key, scratch);
  return scratch;
}
}  // namespace

// Takes the key as one name, slashes included. The pointer leads into entries_, so adding or
// removing an entry can leave it dangling.
const PropertyListValue* GameEnginePropertyList::Find(std::string_view key) const {
  auto it = index_.find(FoldedForLookup(key));
  return it == index_.end() ? nullptr : &entries_[it->second].value;
}

PropertyListValue* GameEnginePropertyList::Find(std::string_view key) {
  auto it = index_.find(FoldedForLookup(key));
  return it == index_.end() ? nullptr : &entries_[it->second].value;
}

bool GameEnginePropertyList::Remove(std::string_view key) {
  auto it = index_.find(Utf8::FoldCase(key));
  if (it == index_.end()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
  return true;
}

// Returns where the value now lives, or null when it was refused. An existing key keeps its place
// and first spelling: setting "score" after "Score" changes the value under "Score".
PropertyListValue* GameEnginePropertyList::setValue(std::string_view key, PropertyListValue value) {
  const std::string* text = value.get<std::string>();
  if (key.empty() || !StorableText(key) || (text && !StorableText(*text))) {
    Log::Warning(
        "GameEnginePropertyList: refused to store a value under an empty key or with text "
        "that is not UTF-8");
    return nullptr;
  }
  std::string folded = Utf8::FoldCase(key);
  auto it = index_.find(folded);
  if (it != index_.end()) {
    entries_[it->second].value = std::move(value);
    return &entries_[it->second].value;
  }
  // The size before the push is the new entry's position, so the index is filled first.
  index_.emplace(std::move(folded), entries_.size());
  entries_.push_back({std::string(key), std::move(value)});
  return &entries_.back().value;
}

// ---- files

bool GameEnginePropertyList::LoadFromFile(const std::filesystem::path& file,
                                          const std::optional<std::string>& decryptKey,
                                          std::string* error) {
  // Emptied up front, so a file that is absent, unreadable or not decipherable leaves an empty
  // table rather than the old values.
  clear();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::string name = file.string();
  if (!Files::Exists(file)) {
    // A first start has no file: nothing the console needs to show.
    Log::Info("GameEnginePropertyList: File not found: '" + name + "'");
    return fail("the file does not exist");
  }
  std::string why;
  // An enciphered document carries up to one block of padding.
  auto bytes = Files::ReadAll(file, PropertyListReader::kMaxDocumentBytes + 16, &why);
  if (!bytes) {
    Log::Error("GameEnginePropertyList: cannot read '" + name + "': " + why);
    return fail("reading it failed: " + why);
  }
  std::string text;
  if (decryptKey) {
    Log::Info("GameEnginePropertyList: " + std::to_string(bytes->size()) + "bytes for '" + name +
              "'");
    auto plain = GameEngineCrypt::decrypt(*bytes, *decryptKey);
    if (!plain) {
      Log::Error("GameEnginePropertyList: Can't decrypt file");
      return fail("it cannot be deciphered: it is damaged or was written with another key");
    }
    text = std::move(*plain);
  } else {
    text = std::move(*bytes);
  }
  if (!PropertyListReader::Load(*this, text, name)) return fail("its contents are damaged");
  return true;
}

bool GameEnginePropertyList::LoadFromString(std::string_view text) {
  return PropertyListReader::Load(*this, text, {});
}

bool GameEnginePropertyList::WriteFile(const std::filesystem::path& file,
                                       const std::optional<std::string>& encryptKey,
                                       std::string* error) const {
  // Each failure is handed to the caller through error, with no log line or player notice here,
  // unlike SaveToFile.
  std::string why;
  auto doc = PropertyListWriter::Write(*this, {}, &why);
  if (!doc) {
    if (error) *error = why;
    return false;
  }
  std::string bytes;
  if (encryptKey) {
    auto enc = GameEngineCrypt::encrypt(*doc, *encryptKey);
    if (!enc) {
      if (error) *error = "cannot encipher the document";
      return false;
    }
    bytes = std::move(*enc);
  } else {
    bytes = std::move(*doc);
  }
  if (!StorageFile::WriteAtomically(file, bytes, &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

bool GameEnginePropertyList::SaveToFile(const std::filesystem::path& file,
                                        const std::optional<std::string>& encryptKey,
                                        bool* written) const {
  // False comes back just when the document could not be built or enciphered. A failed disk write
  // still returns true after the notice, so a caller who must know the file is there has to look
  // at written.
  if (written) *written = false;
  std::string why;
  auto doc = PropertyListWriter::Write(*this, {}, &why);
  std::optional<std::string> enc;
  if (doc && encryptKey) {
    enc = GameEngineCrypt::encrypt(*doc, *encryptKey);
    if (!enc) why = "cannot encipher the document";
  }
  if (!doc || (encryptKey && !enc)) {
    Log::Error("GameEnginePropertyList: failed to save plist data to root dict node: " + ToText() +
               " (" + why + ")");
    // Nothing was written: the player must know the progress is not kept.
    StorageSettings::NoteFailedSave();
    StorageSettings::ShowNotification(kSaveFailedNotice);
    return false;
  }
  if (StorageFile::WriteAtomically(file, encryptKey ? *enc : *doc)) {
    if (written) *written = true;
  } else {
    StorageSettings::NoteFailedSave();
    StorageSettings::ShowNotification(kSaveFailedNotice);
  }
  return true;
}

// ---- lookups

const PropertyListValue* GameEnginePropertyList::GetValue(std::string_view key) const {
  if (key.find('/') != std::string_view::npos) return GetValueForPath(key);
  return Find(key);
}

PropertyListValue* GameEnginePropertyList::GetValue(std::string_view key) {
  // Casting const away is allowed because this object is itself not const here; the lookup is thus
  // written once.
  return const_cast<PropertyListValue*>(std::as_const(*this).GetValue(key));
}

const PropertyListValue* GameEnginePropertyList::GetValueForPath(std::string_view path) const {
  const GameEnginePropertyList* table = this;
  const PropertyListValue* found = nullptr;
  // For "a/b" the first round finds "a" in this table and the second finds "b" in the table under
  // "a". An empty part, as in "a//b", is looked up as an empty key, which setValue refuses to
  // store.
  for (std::size_t start = 0;;) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!table) return nullptr;  // the path went through a value that is not a table
    found = table->Find(part);
    if (!found) return nullptr;
    // Null for a value that is not a table, which matters just when another part follows.
    table = found->dict();
    if (slash == std::string_view::npos) return found;
    start = slash + 1;
  }
}

PropertyListValue GameEnginePropertyList::GetValueForPath(std::string_view path,
                                                          PropertyListValue def) const {
  const PropertyListValue* v = GetValueForPath(path);
  return v ? *v : std::move(def);
}

const GameEnginePropertyList* GameEnginePropertyList::getPropertyList(std::string_view key) const {
  const PropertyListValue* v = GetValue(key);
  return v ? v->dict() : nullptr;
}

GameEnginePropertyList* GameEnginePropertyList::getPropertyList(std::string_view key) {
  PropertyListValue* v = GetValue(key);
  return v ? v->dict() : nullptr;
}

// ---- typed reads and writes

namespace {
void WarnNoConversion(std::string_view key, std::string_view to) {
  Log::Warning("GameEnginePropertyList: value of '" + std::string(key) + "' does not convert to " +
               std::string(to) + "; the default is used");
}
}  // namespace

std::string GameEnginePropertyList::getString(std::string_view key, std::string def) const {
  const PropertyListValue* v = GetValue(key);
  return v ? v->ToText() : std::move(def);
}

bool GameEnginePropertyList::getBool(std::string_view key, bool def) const {
  const PropertyListValue* v = GetValue(key);
  if (!v) return def;
  // Text counts as true just when it reads "yes" in any letter case; "true" or "1" as text gives
  // false, without a warning or the default.
  if (auto* s = v->get<std::string>()) return Utf8::FoldCase(*s) == "yes";
  if (auto b = v->ToBool()) return *b;
  WarnNoConversion(key, "a boolean");
  return def;
}

std::int32_t GameEnginePropertyList::getInt(std::string_view key, std::int32_t def) const {
  const PropertyListValue* v = GetValue(key);
  if (!v) return def;
  if (auto i = v->ToInt32()) return *i;
  WarnNoConversion(key, "an integer");
  return def;
}

double GameEnginePropertyList::getDouble(std::string_view key, double def) const {
  const PropertyListValue* v = GetValue(key);
  if (!v) return def;
  if (auto d = v->ToDouble()) return *d;
  WarnNoConversion(key, "a real");
  return def;
}

float GameEnginePropertyList::getFloat(std::string_view key, float def) const {
  const PropertyListValue* v = GetValue(key);
  if (!v) return def;
  if (auto* f = v->get<float>()) return *f;
  if (auto d = v->ToDouble()) {
    // Casting a finite double beyond the float range is undefined in C++, so 1e300 becomes
    // infinity here. Infinity and NaN themselves go through the cast below.
    if (std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max())
      return *d < 0 ? -std::numeric_limits<float>::infinity()
                    : std::numeric_limits<float>::infinity();
    return static_cast<float>(*d);
  }
  WarnNoConversion(key, "a real");
  return def;
}

DateTime GameEnginePropertyList::getDate(std::string_view key, DateTime date) const {
  const PropertyListValue* v = GetValue(key);
  if (!v) return date;
  // No conversion is tried: text that looks like a date yields the default too.
  if (auto* d = v->get<DateTime>()) return *d;
  WarnNoConversion(key, "a date");
  return date;
}

std::string GameEnginePropertyList::setString(std::string_view key, std::string v) {
  // The argument is returned even when setValue refuses it, so the result does not tell whether it
  // was stored; the setters below do the same.
  setValue(key, PropertyListValue(v));
  return v;
}
bool GameEnginePropertyList::setBool(std::string_view key, bool v) {
  setValue(key, PropertyListValue(v));
  return v;
}
std::int32_t GameEnginePropertyList::setInt(std::string_view key, std::int32_t v) {
  setValue(key, PropertyListValue(v));
  return v;
}
std::int64_t GameEnginePropertyList::setLong(std::string_view key, std::int64_t v) {
  setValue(key, PropertyListValue(v));
  return v;
}
float GameEnginePropertyList::setFloat(std::string_view key, float v) {
  setValue(key, PropertyListValue(v));
  return v;
}
double GameEnginePropertyList::setDouble(std::string_view key, double v) {
  setValue(key, PropertyListValue(v));
  return v;
}
DateTime GameEnginePropertyList::setDate(std::string_view key, DateTime date) {
  setValue(key, PropertyListValue(date));
  return date;
}

// Adds to a stored integer and returns the new total: 5 with 3 added becomes 8. A missing key
// starts at v, as if it had held 0.
std::int32_t GameEnginePropertyList::addInt(std::string_view key, std::int32_t v) {
  PropertyListValue* old = GetValue(key);
  if (old) {
    if (auto* i = old->get<std::int32_t>()) {
      // Wraps like the 32-bit counter it is, without undefined overflow.
      *i =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(*i) + static_cast<std::uint32_t>(v));
      return *i;
    }
    // Nothing is converted: adding 3 to the text "5" leaves the integer 3.
    Log::Warning("GameEnginePropertyList: addInt on '" + std::string(key) +
                 "', which does not hold an integer; it is replaced");
    *old = PropertyListValue(v);
    return v;
  }
  setValue(key, PropertyListValue(v));
  return v;
}

// ---- the loader's merge

bool GameEnginePropertyList::AddKeyValueToDict(std::string_view key, const ValueObject* value) {
  if (key.empty() || !value || !value->val) {
    Log::Error("GameEnginePropertyList: attempted to AddKeyValueToDict() with null objects.");
    return false;
  }
  return AddKeyValueToDict(key, *value->val);
}

// Merges one value into the table. A new key is stored, a value of another kind replaces the old
// one with a warning, tables merge key by key, lists are joined, and other values are overwritten:
// {a:1, b:2} merged with {b:3, c:4} gives {a:1, b:3, c:4}.
bool GameEnginePropertyList::AddKeyValueToDict(std::string_view key, PropertyListValue value) {
  if (key.empty()) {
    Log::Error("GameEnginePropertyList: attempted to AddKeyValueToDict() with null objects.");
    return false;
  }
  PropertyListValue* old = Find(key);
  if (!old) {
    if (!setValue(key, std::move(value))) {
      Log::Error("GameEnginePropertyList: attempted to AddKeyValueToDict() with null objects.");
      return false;
    }
    return true;
  }
  // Past this test both values have the same kind, so the dict() and array() calls on value below
  // do not give null when those on old did not.
  if (old->kind() != value.kind()) {
    Log::Warning(
        "GameEnginePropertyList: value type mismatch for overlapping key (will replace old value "
        "with new one): " +
        value.ToText() + ", " + old->ToText() + ", " + std::string(key));
    *old = std::move(value);
    return true;
  }
  if (GameEnginePropertyList* oldTable = old->dict()) {
    GameEnginePropertyList* newTable = value.dict();
    for (Entry& e : newTable->entries_) {
      // Taken before the move, because the error message needs it after e.value has been given
      // away.
      std::string text = e.value.ToText();
      if (!oldTable->AddKeyValueToDict(e.key, std::move(e.value))) {
        Log::Error("GameEnginePropertyList: failed to add key value to dict: " + e.key + ", " +
                   text + ", " + oldTable->ToText());
        return false;
      }
    }
    return true;
  }
  if (PropertyListArray* oldList = old->array()) {
    // Duplicates are kept: [1, 2] joined with [2, 3] gives [1, 2, 2, 3].
    for (PropertyListValue& v : *value.array()) oldList->push_back(std::move(v));
    return true;
  }
  *old = std::move(value);
  return true;
}

// Drops the entries for which the function returns true and keeps the order of the rest. The index
// is rebuilt once at the end, where calling Remove for each key would rebuild it every time.
void GameEnginePropertyList::RemoveKeys(
    const std::function<bool(const GameEnginePropertyList&, const Entry&)>& removeKeyFunction) {
  std::vector<Entry> kept;
  kept.reserve(entries_.size());
  for (Entry& e : entries_)
    if (!removeKeyFunction(*this, e)) kept.push_back(std::move(e));
  entries_ = std::move(kept);
  Reindex();
}

void GameEnginePropertyList::Dump(int intend) const {
  // An explicit stack: a table built in code may nest deeper than the stack allows.
  struct Frame {
    const GameEnginePropertyList* table;
    std::size_t next;
    int indent;
  };
  // Each frame remembers the next entry to print, so a nested table appears right under its key,
  // two columns further in, before its parent goes on.
  std::vector<Frame> stack{{this, 0, intend < 0 ? 0 : intend}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.table->entries_.size()) {
      stack.pop_back();
      continue;
    }
    const Entry& e = f.table->entries_[f.next++];
    Log::Info(std::string(static_cast<std::size_t>(f.indent), ' ') + "'" + e.key + "' => '" +
              e.value.ToText() + "'");
    // The push may move the frames in memory, so f must not be used after it.
    if (const GameEnginePropertyList* nested = e.value.dict())
      stack.push_back({nested, 0, f.indent + 2});
  }
}

std::string GameEnginePropertyList::ToText() const {
  return "GameEnginePropertyList(" + std::to_string(entries_.size()) + " entries)";
}

// Ignores the order of entries and the letter case of keys. With equal sizes and keys that are
// unique once folded, checking one direction is enough.
bool GameEnginePropertyList::operator==(const GameEnginePropertyList& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (const Entry& e : entries_) {
    const PropertyListValue* o = other.Find(e.key);
    if (!o || !(*o == e.value)) return false;
  }
  return true;
}
