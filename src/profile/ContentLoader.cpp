// Content documents: each file's root dict holds one array of record dicts.
// Teams are referred to by their asset name from competitions, competitions
// by theirs from game-mode entries.
#include "profile/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "profile/ContentCheck.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/Utf8.h"

namespace {

// The table merges a key met twice in one dict (saves and patches rely on that), so
// content that repeats a key would quietly lose or mix a value. Found on the document
// itself, with the case folded as the table compares keys. One line per repeat.
std::vector<std::string> RepeatedKeys(const std::filesystem::path& path) {
  std::vector<std::string> found;
  // A file that cannot be read or parsed gives an empty list without an issue. Document calls this
  // only after the table has loaded the same file, and load faults are reported there.
  const std::optional<std::string> read = Files::ReadAll(path);
  if (!read) return found;
  const std::string& text = *read;
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default)) return found;
  // Nodes still to visit, taken from the back, so nesting needs no recursion. Siblings are
  // therefore visited last to first, and repeats are in document order only within one dict.
  std::vector<pugi::xml_node> open{doc.document_element()};
  std::vector<std::pair<std::string, pugi::xml_node>> keys;  // one dict's, folded
  while (!open.empty()) {
    pugi::xml_node node = open.back();
    open.pop_back();
    const bool dict = std::string_view(node.name()) == "dict";
    // Emptied for each node, because a key may appear again in a sibling or nested dict. Only
    // direct `key` children of the same dict are compared.
    keys.clear();
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      open.push_back(child);
      if (dict && std::string_view(child.name()) == "key")
        keys.emplace_back(Utf8::FoldCase(child.child_value()), child);
    }
    // A key is a repeat when an earlier one folds the same; repeats in document order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<pugi::xml_node> repeats;
    // After sorting, equal keys are neighbours and the stable sort keeps the first occurrence in
    // front, so that one is not reported. A key met three times gives two repeats.
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (keys[i].first == keys[i - 1].first) repeats.push_back(keys[i].second);
    // The sort above left the repeats in key order; their offsets in the text bring back document
    // order.
    std::sort(repeats.begin(), repeats.end(), [](const pugi::xml_node& a, const pugi::xml_node& b) {
      return a.offset_debug() < b.offset_debug();
    });
    for (const pugi::xml_node& child : repeats) {
      const auto line = 1 + std::count(text.begin(), text.begin() + child.offset_debug(), '\n');
      found.push_back("key '" + std::string(child.child_value()) +
                      "' appears twice in one dict (line " + std::to_string(line) + ")");
    }
  }
  return found;
}

// Reads the fields of one record dict, noting every fault as an issue.
class RecordReader {
 public:
  // Keeps references to the dict and the issue list, so both must outlive the reader.
  // Document::ForEach and the Read functions use it only while the table is alive.
  RecordReader(const char* file, std::string record, const GameEnginePropertyList& dict,
               std::vector<ContentIssue>& issues)
      : file_(file), record_(std::move(record)), dict_(dict), issues_(issues) {}

  void Issue(const std::string& rule) { issues_.push_back({file_, record_, rule}); }

  // Every key of the record must be one this kind of record knows.
  void KnownKeys(std::initializer_list<std::string_view> keys) {
    // Compared letter for letter, case included, so a key that differs from its field name only in
    // case is reported here.
    for (const auto& entry : dict_) {
      bool known = false;
      for (std::string_view k : keys) known = known || k == entry.key;
      if (!known) Issue("unknown key '" + entry.key + "'");
    }
  }

  // Returns nullptr for a missing key and adds an issue only if it was required. The typed readers
  // below build on this, so an absent optional key passes silently.
  const PropertyListValue* Value(const char* key, bool required) {
    const PropertyListValue* v = dict_.Find(key);
    if (!v && required) Issue(std::string("key '") + key + "' missing");
    return v;
  }

  // `out` is written only when the type fits. A missing or mistyped key leaves the default the
  // record was built with, and reading goes on to collect further faults.
  void String(const char* key, std::string& out, bool required = true) {
    if (const PropertyListValue* v = Value(key, required)) {
      if (const std::string* s = v->get<std::string>())
        out = *s;
      else
        Issue(std::string("key '") + key + "' must be a string");
    }
  }

  void Int(const char* key, int32_t& out, bool required = true) {
    if (const PropertyListValue* v = Value(key, required)) {
      // The stored type has to be an integer; a string such as "3" is reported, not converted.
      if (const int32_t* i = v->get<int32_t>())
        out = *i;
      else
        Issue(std::string("key '") + key + "' must be an integer");
    }
  }

  // Unlike the other scalar readers this one is optional by default, so a flag left out keeps the
  // record's own default.
  void Bool(const char* key, bool& out, bool required = false) {
    if (const PropertyListValue* v = Value(key, required)) {
      if (const bool* b = v->get<bool>())
        out = *b;
      else
        Issue(std::string("key '") + key + "' must be true or false");
    }
  }

  // [r, g, b] or [r, g, b, a] of numbers; the check looks at their range.
  void Colour(const char* key, glm::vec4& out, bool required = true) {
    const PropertyListValue* v = Value(key, required);
    if (!v) return;
    const PropertyListArray* a = v->array();
    const std::string bad = std::string("key '") + key + "' must be an array of 3 or 4 numbers";
    if (!a || (a->size() != 3 && a->size() != 4)) return Issue(bad);
    // Starting from ones makes alpha opaque when only three numbers are given: [0.5, 0, 0] becomes
    // (0.5, 0, 0, 1).
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < a->size(); ++i) {
      const std::optional<double> d =
          ((*a)[i].get<float>() || (*a)[i].get<int32_t>()) ? (*a)[i].ToDouble() : std::nullopt;
      if (!d) return Issue(bad);
      c[static_cast<int>(i)] = static_cast<float>(*d);
    }
    // Assigned only once every component was read, so a bad third entry cannot leave a
    // half-changed colour in the record.
    out = c;
  }

  // An array of strings (asset names).
  bool Names(const char* key, std::vector<std::string>& out, bool required = true) {
    // The result says that an array was there, not that all its entries were good. Entries that
    // are not strings are reported and left out, the rest are appended to `out` in file order.
    const PropertyListValue* v = Value(key, required);
    if (!v) return false;
    const PropertyListArray* a = v->array();
    if (!a) {
      Issue(std::string("key '") + key + "' must be an array of names");
      return false;
    }
    for (const PropertyListValue& e : *a) {
      if (const std::string* s = e.get<std::string>())
        out.push_back(*s);
      else
        Issue(std::string("key '") + key + "' holds an entry that is not a name");
    }
    return true;
  }

  // nullptr stands for both a missing key and a value that is no dict. The second case has its
  // issue already, so callers can simply return.
  const GameEnginePropertyList* Dict(const char* key, bool required = false) {
    const PropertyListValue* v = Value(key, required);
    if (!v) return nullptr;
    if (!v->dict()) Issue(std::string("key '") + key + "' must be a dict");
    return v->dict();
  }

  // The nested reader shares the issue list and extends the record name, so a fault in the logo of
  // team 'X' is listed under "team 'X' logo".
  RecordReader Nested(const char* key, const GameEnginePropertyList& dict) {
    return RecordReader(file_, record_ + " " + key, dict, issues_);
  }

 private:
  const char* file_;
  std::string record_;
  const GameEnginePropertyList& dict_;
  std::vector<ContentIssue>& issues_;
};

void ReadLogo(RecordReader& r, const char* key, LogoDescription& logo) {
  const GameEnginePropertyList* d = r.Dict(key);
  if (!d) return;
  // Set as soon as the dict exists, even an empty one. The fields are all optional and keep their
  // defaults when left out.
  logo.present = true;
  RecordReader n = r.Nested(key, *d);
  n.KnownKeys(
      {"shape", "pattern", "colorPrimary", "colorSecondary", "colorText", "initials", "stripes"});
  n.String("shape", logo.shape, false);
  n.String("pattern", logo.pattern, false);
  n.Colour("colorPrimary", logo.colorPrimary, false);
  n.Colour("colorSecondary", logo.colorSecondary, false);
  n.Colour("colorText", logo.colorText, false);
  n.String("initials", logo.initials, false);
  n.Int("stripes", logo.stripes, false);
}

void ReadTrophy(RecordReader& r, const char* key, TrophyDescription& trophy) {
  const GameEnginePropertyList* d = r.Dict(key);
  if (!d) return;
  // Without the dict the function has returned and the description keeps its defaults; no field in
  // it is required.
  RecordReader n = r.Nested(key, *d);
  n.KnownKeys({"shape", "colorMetal", "colorRibbon", "colorBase", "handles", "engraving"});
  n.String("shape", trophy.shape, false);
  n.Colour("colorMetal", trophy.colorMetal, false);
  n.Colour("colorRibbon", trophy.colorRibbon, false);
  n.Colour("colorBase", trophy.colorBase, false);
  n.Int("handles", trophy.handles, false);
  n.String("engraving", trophy.engraving, false);
}

// Reads a document and hands back the array of record dicts under `listKey`.
class Document {
 public:
  Document(const std::filesystem::path& dir, const char* file, const char* listKey,
           std::vector<ContentIssue>& issues)
      : file_(file), issues_(issues) {
    const std::filesystem::path path = dir / file;
    std::error_code ec;
    // With the error code the test does not throw; a path that cannot be examined is reported as
    // missing, like one that does not exist. Each early return in this constructor leaves `list_`
    // null, which read() and ForEach rely on.
    if (!std::filesystem::is_regular_file(path, ec)) {
      issues_.push_back({file_, "", "file missing in '" + dir.string() + "'"});
      return;
    }
    bool loaded = false;
    std::string why;
    {
      // The capture lives only in this block, so log lines written after the load are not
      // collected.
      LogCapture cap;  // the reader names the key it stopped at
      loaded = table_.LoadFromFile(path, std::nullopt);
      std::string key;
      for (const LogCapture::Line& l : cap.lines()) {
        if (l.level < LogLevel::Warning) continue;
        // The first line at warning level or above becomes the reason. It is used only if the load
        // fails; warnings from a successful load do not turn into issues.
        if (why.empty()) why = l.text;
        // The innermost key the reader gave up on comes first.
        const std::string_view marker = "for key in node: ";
        const size_t at = l.text.find(marker);
        if (key.empty() && at != std::string::npos) {
          // Cuts the key out of the line: "for key in node: Teams, ..." yields "Teams". With no
          // comma the length is larger than the text and substr stops at its end.
          const size_t from = at + marker.size();
          key = l.text.substr(from, l.text.find(',', from) - from);
        }
      }
      if (!key.empty()) why += " (at key '" + key + "')";
    }
    if (!loaded) {
      issues_.push_back(
          {file_, "", "not a readable property list" + (why.empty() ? "" : ": " + why)});
      return;
    }
    // Needs a second look at the file, since the table has already merged repeated keys. A repeat
    // does not stop the reading, but its issue makes Load refuse the content.
    for (std::string& repeat : RepeatedKeys(path)) issues_.push_back({file_, "", repeat});
    const PropertyListValue* list = table_.Find(listKey);
    if (!list || !list->array()) {
      issues_.push_back({file_, "", std::string("key '") + listKey + "' missing or not an array"});
      return;
    }
    // Points into `table_`, so the list is valid only as long as this Document.
    list_ = list->array();
  }

  // True once the list array was found, even if single records turn out faulty. The callers use it
  // to decide whether an unresolved name is a fault of its own.
  bool read() const { return list_ != nullptr; }

  // Calls `read(reader, position)` for each record dict.
  template <class F>
  void ForEach(const char* kind, F&& read) {
    if (!list_) return;
    for (size_t i = 0; i < list_->size(); ++i) {
      // Positions count from 1 and include entries that are not dicts, so "team #3" is the third
      // entry of the array in the file.
      const std::string pos = std::string(kind) + " #" + std::to_string(i + 1);
      const GameEnginePropertyList* dict = (*list_)[i].dict();
      if (!dict) {
        issues_.push_back({file_, pos, "is not a dict"});
        continue;
      }
      // A record is named by its asset name where it has one, as in "team 'ClubAldmoorAthletic'",
      // and by its position otherwise, so that every issue can be traced to a record.
      const std::string asset = dict->getString("assetName");
      const std::string record =
          asset.empty() || !dict->Find("assetName") ? pos : std::string(kind) + " '" + asset + "'";
      RecordReader reader(file_, record, *dict, issues_);
      read(reader);
    }
  }

 private:
  const char* file_;
  std::vector<ContentIssue>& issues_;
  GameEnginePropertyList table_;
  const PropertyListArray* list_ = nullptr;
};

bool ReadTeams(const std::filesystem::path& dir, GameContent& c,
               std::vector<ContentIssue>& issues) {
  Document doc(dir, GameContent::kTeamsFile, "Teams", issues);
  doc.ForEach("team", [&](RecordReader& r) {
    auto t = std::make_unique<TeamDefinition>();
    r.KnownKeys({"assetName", "no", "nameTeam", "nameShort", "logo", "isWoman", "goal", "defense",
                 "offense", "correction", "winFactor", "colShirt1", "colPants1", "colSocks1",
                 "colShirt2", "colPants2", "colSocks2"});
    r.String("assetName", t->assetName);
    r.Int("no", t->no);
    r.String("nameTeam", t->nameTeam);
    r.String("nameShort", t->nameShort);
    ReadLogo(r, "logo", t->logo);
    r.Bool("isWoman", t->isWoman);
    r.Int("goal", t->goal);
    r.Int("defense", t->defense);
    r.Int("offense", t->offense);
    // The only number of a team that may be left out; the colours and the other numbers are
    // required.
    r.Int("correction", t->correction, false);
    r.Int("winFactor", t->winFactor);
    r.Colour("colShirt1", t->colShirt1);
    r.Colour("colPants1", t->colPants1);
    r.Colour("colSocks1", t->colSocks1);
    r.Colour("colShirt2", t->colShirt2);
    r.Colour("colPants2", t->colPants2);
    r.Colour("colSocks2", t->colSocks2);
    // Added even when some keys were faulty, so that competitions naming this team do not raise
    // follow-up issues. Load discards the whole content in that case.
    c.teams.push_back(std::move(t));
  });
  return doc.read();
}

// With no readable teams file its fault is reported once, not per reference.
void ResolveTeams(RecordReader& r, const GameContent& c, bool teamsRead,
                  const std::vector<std::string>& names, const char* key,
                  std::vector<TeamDefinition*>& out) {
  // Keeps the order of the names, and a name listed twice is added twice. The pointers stay valid
  // while the content grows, because each team is a heap object of its own.
  for (const std::string& name : names) {
    if (TeamDefinition* t = c.FindTeam(name))
      out.push_back(t);
    else if (teamsRead)
      r.Issue(std::string("key '") + key + "' names team '" + name + "', which does not exist");
  }
}

bool ReadSeasons(const std::filesystem::path& dir, GameContent& c, bool teamsRead,
                 std::vector<ContentIssue>& issues) {
  Document doc(dir, GameContent::kSeasonsFile, "Seasons", issues);
  doc.ForEach("competition", [&](RecordReader& r) {
    auto s = std::make_unique<SeasonDefinition>();
    r.KnownKeys({"assetName", "seasonName", "spriteLogo", "isLeague", "isSeason",
                 "isQuickGameEligible", "achievementID", "info", "rounds", "KoTeams", "KoBestof",
                 "showPokale", "trophyTexture", "teams", "groupPhase"});
    r.String("assetName", s->assetName);
    r.String("seasonName", s->seasonName);
    ReadLogo(r, "spriteLogo", s->spriteLogo);
    r.Bool("isLeague", s->isLeague);
    r.Bool("isSeason", s->isSeason);
    r.Bool("isQuickGameEligible", s->isQuickGameEligible);
    if (const GameEnginePropertyList* a = r.Dict("achievementID")) {
      RecordReader n = r.Nested("achievementID", *a);
      n.KnownKeys({"android", "amazon", "fallback"});
      n.String("android", s->achievementID.android, false);
      n.String("amazon", s->achievementID.amazon, false);
      n.String("fallback", s->achievementID.fallback, false);
    }
    r.String("info", s->info, false);
    r.Int("rounds", s->rounds);
    r.Int("KoTeams", s->KoTeams);
    r.Int("KoBestof", s->KoBestof);
    r.Bool("showPokale", s->showPokale);
    ReadTrophy(r, "trophyTexture", s->trophyTexture);
    std::vector<std::string> names;
    // Teams must have been read before this point, as names are turned into pointers at once.
    if (r.Names("teams", names)) ResolveTeams(r, c, teamsRead, names, "teams", s->teams);
    if (const GameEnginePropertyList* g = r.Dict("groupPhase")) {
      RecordReader n = r.Nested("groupPhase", *g);
      n.KnownKeys({"hasGroupPhase", "groups", "teamsPerGroup", "groupPhaseTeams"});
      n.Bool("hasGroupPhase", s->groupPhase.hasGroupPhase);
      // Once the groupPhase dict is present, both sizes and the team list are required, even if
      // hasGroupPhase is false.
      n.Int("groups", s->groupPhase.groups);
      n.Int("teamsPerGroup", s->groupPhase.teamsPerGroup);
      std::vector<std::string> groupNames;
      if (n.Names("groupPhaseTeams", groupNames))
        ResolveTeams(n, c, teamsRead, groupNames, "groupPhaseTeams", s->groupPhase.groupPhaseTeams);
    }
    c.seasons.push_back(std::move(s));
  });
  return doc.read();
}

void ReadGameModes(const std::filesystem::path& dir, GameContent& c, bool seasonsRead,
                   std::vector<ContentIssue>& issues) {
  Document doc(dir, GameContent::kGameModesFile, "GameModes", issues);
  doc.ForEach("entry", [&](RecordReader& r) {
    auto g = std::make_unique<GameModeDefinition>();
    r.KnownKeys({"assetName", "gameMode", "gameSettingsStorageKeyPrefix", "filterSeasons",
                 "seasonsMenuTitle", "partyMode", "recordingSupported"});
    r.String("assetName", g->assetName);
    std::string mode;
    r.String("gameMode", mode);
    // A missing or mistyped value was already reported by String and left `mode` empty, so it does
    // not get a second issue here.
    if (r.Value("gameMode", false) && !mode.empty()) {
      if (auto m = ParseGameMode(mode))
        g->gameMode = *m;
      else
        r.Issue("key 'gameMode' names no game mode: '" + mode + "'");
    }
    r.String("gameSettingsStorageKeyPrefix", g->gameSettingsStorageKeyPrefix);
    if (r.Value("filterSeasons", false)) {
      std::vector<std::string> names;
      // The presence of the key alone fills the optional, so an empty array gives an empty list
      // and not an absent one.
      g->filterSeasons.emplace();
      if (r.Names("filterSeasons", names)) {
        for (const std::string& name : names) {
          if (SeasonDefinition* s = c.FindSeason(name))
            g->filterSeasons->push_back(s);
          else if (seasonsRead)
            r.Issue("key 'filterSeasons' names competition '" + name + "', which does not exist");
        }
      }
    }
    r.String("seasonsMenuTitle", g->seasonsMenuTitle, false);
    r.Bool("partyMode", g->partyMode);
    r.Bool("recordingSupported", g->recordingSupported);
    c.gameModes.push_back(std::move(g));
  });
}

void ReadParty(const std::filesystem::path& dir, GameContent& c,
               std::vector<ContentIssue>& issues) {
  Document doc(dir, GameContent::kPartyFile, "PartyPlayers", issues);
  doc.ForEach("participant", [&](RecordReader& r) {
    r.KnownKeys({"index"});
    int32_t index = 0;
    r.Int("index", index);
    // Only the type of the index is checked in this function; its range is not.
    c.partyPlayers.push_back(std::make_unique<PartyPlayer>(index));
  });
}

}  // namespace

std::unique_ptr<GameContent> ContentLoader::Load(const std::filesystem::path& dir,
                                                 std::vector<ContentIssue>& issues) {
  // The caller's list may already hold issues, and only new ones count: with 2 before and 2 after,
  // the content is returned.
  const size_t before = issues.size();
  auto content = std::make_unique<GameContent>();
  // The order matters: competitions look up teams and game modes look up competitions in what has
  // been read so far. All four documents are read even after a fault, so one run lists the faults
  // of every file.
  const bool teamsRead = ReadTeams(dir, *content, issues);
  const bool seasonsRead = ReadSeasons(dir, *content, teamsRead, issues);
  ReadGameModes(dir, *content, seasonsRead, issues);
  ReadParty(dir, *content, issues);
  if (issues.size() != before) return nullptr;
  return content;
}

std::unique_ptr<GameContent> ContentLoader::LoadAndCheck(const std::filesystem::path& dir,
                                                         std::vector<ContentIssue>& issues) {
  auto content = Load(dir, issues);
  if (!content) return nullptr;
  // The rules are checked only on content that loaded without an issue, so they see complete
  // records with resolved references.
  if (!ContentCheck::Check(*content, issues)) return nullptr;
  return content;
}
