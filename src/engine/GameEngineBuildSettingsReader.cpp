// Reads the build settings document into GameEngineBuildSettings. Every field
// is checked for its kind, so a typo or a wrong value names itself in the log
// instead of silently switching a feature.
#include <functional>
#include <map>
#include <utility>

#include "engine/GameEngineBuildSettings.h"
#include "platform/io/Log.h"
#include "storage/PropertyListReader.h"
#include "storage/Utf8.h"

namespace {
using Config = GameEngineBuildConfiguration;

// One field: reads its value into the record; false with `why` when the kind is wrong.
using FieldReader = std::function<bool(const PropertyListValue&, Config&, std::string& why)>;

// Builds a reader bound to one member of the record, so the table in Fields can pair a name with a
// plain pointer to member. An empty string is accepted; only a value of another kind fails, and
// then the member keeps what it had.
FieldReader Text(std::string Config::*field) {
  return [field](const PropertyListValue& v, Config& c, std::string& why) {
    const std::string* s = v.get<std::string>();
    // The comma expression stores the message first and then yields false, so the caller finds
    // `why` filled whenever a reader fails.
    if (!s) return why = "should be a string", false;
    c.*field = *s;
    return true;
  };
}

FieldReader Flag(bool Config::*field) {
  return [field](const PropertyListValue& v, Config& c, std::string& why) {
    const bool* b = v.get<bool>();
    if (!b) return why = "should be <true/> or <false/>", false;
    c.*field = *b;
    return true;
  };
}

// Accepts an array whose elements are all strings. An empty array passes and gives an empty list.
FieldReader TextList(std::vector<std::string> Config::*field) {
  return [field](const PropertyListValue& v, Config& c, std::string& why) {
    const PropertyListArray* list = v.array();
    if (!list) return why = "should be an array of strings", false;
    // Collected aside first: if the third of four elements is not a string, the member still holds
    // its former list and not the first two elements.
    std::vector<std::string> out;
    for (const PropertyListValue& e : *list) {
      const std::string* s = e.get<std::string>();
      if (!s) return why = "should be an array of strings", false;
      out.push_back(*s);
    }
    c.*field = std::move(out);
    return true;
  };
}

// Key texts are secrets: the messages never show them.
FieldReader KeyText(std::string Config::*field) {
  return [field](const PropertyListValue& v, Config& c, std::string& why) {
    const std::string* s = v.get<std::string>();
    // The null test must come first, because the key check dereferences the string. Both failures
    // share one message, which describes the expected form and leaves out the value, since
    // ReadConfiguration logs `why` as it stands.
    if (!s || !GameEngineBuildSettings::IsKeyText(*s))
      return why = "should be 32 printable ASCII characters", false;
    c.*field = *s;
    return true;
  };
}

// The table that drives ReadConfiguration: a new setting needs a row here to be recognised. It is
// built on the first call and not changed afterwards, which matters because FindField keeps
// pointers to its readers. Names must differ by more than case, or the later row would take the
// earlier one's place in that lookup.
const std::vector<std::pair<std::string, FieldReader>>& Fields() {
  static const std::vector<std::pair<std::string, FieldReader>> fields = {
      {"configurationName", Text(&Config::configurationName)},
      {"buildTarget",
       [](const PropertyListValue& v, Config& c, std::string& why) {
         std::optional<NorvellaneBuildTarget> t;
         if (const std::string* s = v.get<std::string>()) t = ParseBuildTarget(*s);
         // An integer goes through its text form so that both spellings share one parser: 6
         // becomes "6" and gives Linux, while -1 becomes "-1" and is refused.
         if (const std::int32_t* i = v.get<std::int32_t>())
           t = ParseBuildTarget(std::to_string(*i));
         if (!t)
           return why =
                      "should name a build target (Android, Amazon, iOS, MacOS, Windows10, "
                      "XboxOne, Linux)",
                  false;
         c.buildTarget = *t;
         return true;
       }},
      {"buildDefines", Text(&Config::buildDefines)},
      {"appName", Text(&Config::appName)},
      {"appDisplayName", Text(&Config::appDisplayName)},
      {"appStoreID", Text(&Config::appStoreID)},
      {"appStoreURL", Text(&Config::appStoreURL)},
      {"bundleID", Text(&Config::bundleID)},
      {"gameVersion", Text(&Config::gameVersion)},
      {"gameVersionMultiplayerBase", Text(&Config::gameVersionMultiplayerBase)},
      {"bundleVersionCode", Text(&Config::bundleVersionCode)},
      {"appConfigBucket", Text(&Config::appConfigBucket)},
      {"appConfigVersion", Text(&Config::appConfigVersion)},
      {"leaderboards", TextList(&Config::leaderboards)},
      {"achievements", TextList(&Config::achievements)},
      {"webAnalyticsTrackingID", Text(&Config::webAnalyticsTrackingID)},
      {"engineAnalyticsID", Text(&Config::engineAnalyticsID)},
      {"webAnalyticsCollectorURL", Text(&Config::webAnalyticsCollectorURL)},
      {"iconTextures", TextList(&Config::iconTextures)},
      {"IsMoreGamesSupported", Flag(&Config::IsMoreGamesSupported)},
      {"IsTouchSupported", Flag(&Config::IsTouchSupported)},
      {"IsMouseSupported", Flag(&Config::IsMouseSupported)},
      {"IsKeyboardSupported", Flag(&Config::IsKeyboardSupported)},
      {"IsPatchDownloadSupported", Flag(&Config::IsPatchDownloadSupported)},
      {"IsVideoSupported", Flag(&Config::IsVideoSupported)},
      {"IsRatingSupported", Flag(&Config::IsRatingSupported)},
      {"IsLeaderboardSupported", Flag(&Config::IsLeaderboardSupported)},
      {"IsAchievementSupported", Flag(&Config::IsAchievementSupported)},
      {"IsShareSupported", Flag(&Config::IsShareSupported)},
      {"IsAudioSettingSupported", Flag(&Config::IsAudioSettingSupported)},
      {"IsScreenRecordingSupported", Flag(&Config::IsScreenRecordingSupported)},
      {"android_googlePlayServicesId", Text(&Config::android_googlePlayServicesId)},
      {"macos_appStoreCategory", Text(&Config::macos_appStoreCategory)},
      {"macos_signApplication", Flag(&Config::macos_signApplication)},
      {"xboxone_titleId", Text(&Config::xboxone_titleId)},
      {"xboxone_scId", Text(&Config::xboxone_scId)},
      {"xboxone_sandboxId", Text(&Config::xboxone_sandboxId)},
      {"xboxone_presenceId", Text(&Config::xboxone_presenceId)},
      {"gameConfiguration",
       [](const PropertyListValue& v, Config& c, std::string& why) {
         const GameEnginePropertyList* t = v.dict();
         // Without a dict there is nothing to search, so `dummy` stays null and the test below
         // fails on `t` alone. An absent 'dummy' is allowed and ends up as 0; one of another kind
         // is refused.
         const PropertyListValue* dummy = t ? t->Find("dummy") : nullptr;
         if (!t || (dummy && !dummy->get<std::int32_t>()))
           return why = "should be a dict with an integer 'dummy' and the waits in seconds", false;
         // Every wait is a number of seconds from 0 to 60; absent keeps the default.
         const GameConfiguration defaults;
         // Filled aside and copied to the record only after every wait has passed, so a bad wait
         // leaves the record's gameConfiguration untouched.
         GameConfiguration out;
         const std::pair<const char*, float GameConfiguration::*> waits[] = {
             {"startGameDelay", &GameConfiguration::startGameDelay},
             {"splashDelay", &GameConfiguration::splashDelay},
             {"menuOverlayDelay", &GameConfiguration::menuOverlayDelay},
             {"teamSelectionOverlayDelay", &GameConfiguration::teamSelectionOverlayDelay}};
         for (const auto& [key, field] : waits) {
           const PropertyListValue* delay = t->Find(key);
           if (!delay) {
             out.*field = defaults.*field;
             continue;
           }
           const bool number = delay->get<double>() || delay->get<float>() ||
                               delay->get<std::int32_t>() || delay->get<std::int64_t>();
           // A value that is not one of the four number kinds, or that cannot be converted,
           // becomes -1, which the range test below then refuses with the same message.
           const double seconds = number ? delay->ToDouble().value_or(-1.0) : -1.0;
           // Written as a negated "in range" test so that NaN is refused too, since each
           // comparison with it is false. 0 and 60 pass; 60.5 does not.
           if (!(seconds >= 0.0 && seconds <= 60.0))
             return why = std::string("should be a dict with an integer 'dummy' and a number '") +
                          key + "' (seconds, 0 to 60)",
                    false;
           out.*field = static_cast<float>(seconds);
         }
         // The dereference relies on the check at the top, which let a present 'dummy' through
         // only if it holds a 32-bit integer.
         out.dummy = dummy ? *dummy->get<std::int32_t>() : 0;
         c.gameConfiguration = out;
         return true;
       }},
      {"storageFileKey", KeyText(&Config::storageFileKey)},
      {"patchCacheKey", KeyText(&Config::patchCacheKey)},
  };
  return fields;
}

// Finds the reader for a key regardless of case, so "BUNDLEID" reaches the reader of bundleID.
// Returns nullptr for an unknown name; the pointer otherwise stays valid because it leads into the
// static table.
const FieldReader* FindField(const std::string& key) {
  static const std::map<std::string, const FieldReader*> byFoldedName = [] {
    std::map<std::string, const FieldReader*> m;
    // The loop must bind by reference: the map stores the address of each reader, and a copy would
    // be gone after its iteration.
    for (const auto& [name, reader] : Fields()) m[Utf8::FoldCase(name)] = &reader;
    return m;
  }();
  auto it = byFoldedName.find(Utf8::FoldCase(key));
  return it == byFoldedName.end() ? nullptr : it->second;
}

// Runs every entry through its reader, then looks for the required names. An error does not stop
// the pass, so one run logs all the problems: a wrong flag plus a missing patchCacheKey give two
// messages and one nullopt. Unknown fields only warn and do not spoil the result.
std::optional<Config> ReadConfiguration(const GameEnginePropertyList& table,
                                        const std::string& where) {
  Config c;
  bool ok = true;
  for (const auto& entry : table) {
    const FieldReader* reader = FindField(entry.key);
    if (!reader) {
      Log::Warning("GameEngineBuildSettings: " + where + ": unknown field '" + entry.key +
                   "' ignored");
      continue;
    }
    std::string why;
    if (!(*reader)(entry.value, c, why)) {
      Log::Error("GameEngineBuildSettings: " + where + ": '" + entry.key + "' " + why);
      ok = false;
    }
  }
  // Only presence is tested here; a required field of the wrong kind has already been logged by
  // the loop above.
  for (const char* required :
       {"configurationName", "buildTarget", "storageFileKey", "patchCacheKey"})
    if (!table.Find(required)) {
      Log::Error("GameEngineBuildSettings: " + where + ": '" + required + "' is missing");
      ok = false;
    }
  if (!ok) return std::nullopt;
  return c;
}

// Writes straight into `out` as it goes, so after a false return `out` may hold some of the new
// values and the caller must discard it. Unlike in a configuration, an unknown name here is an
// error.
bool ReadDebugSettings(const GameEnginePropertyList& table, GameEngineDebugSettings& out,
                       const std::string& where) {
  bool ok = true;
  for (const auto& entry : table) {
    std::string key = Utf8::FoldCase(entry.key);
    const bool* b = entry.value.get<bool>();
    const std::int32_t* i = entry.value.get<std::int32_t>();
    // Name and kind are tested together, so a known name with the wrong kind of value falls
    // through to the same error as an unknown name. A frame limit of 0 is accepted, -1 is not.
    if (key == "debuganalytics" && b) {
      out.debugAnalytics = *b;
    } else if (key == "sendanalyticsineditormode" && b) {
      out.sendAnalyticsInEditorMode = *b;
    } else if (key == "limitfpsineditor" && i && *i >= 0) {
      out.limitFPSInEditor = *i;
    } else {
      Log::Error(
          "GameEngineBuildSettings: " + where + ": '" + entry.key +
          "' is not debugAnalytics or sendAnalyticsInEditorMode (booleans) or limitFPSInEditor "
          "(an integer >= 0)");
      ok = false;
    }
  }
  return ok;
}
}  // namespace

// Fails as a whole only when the document cannot be read or 'configurations' is not an array. Bad
// entries inside it are logged and dropped, so a returned value may hold no configuration at all.
// The active name is stored without being compared with the list.
std::optional<GameEngineBuildSettings> GameEngineBuildSettings::Parse(std::string_view documentText,
                                                                      const std::string& activeName,
                                                                      const std::string& source) {
  std::string error;
  auto table = PropertyListReader::Parse(documentText, &error);
  if (!table) {
    Log::Error("GameEngineBuildSettings: cannot read " + source + ": " + error);
    return std::nullopt;
  }
  GameEngineBuildSettings settings;
  settings.activeConfigurationName = activeName;
  const PropertyListValue* list = table->Find("configurations");
  if (!list || !list->array()) {
    Log::Error("GameEngineBuildSettings: " + source +
               ": 'configurations' should be an array of dicts");
    return std::nullopt;
  }
  int index = 0;
  for (const PropertyListValue& v : *list->array()) {
    // The index advances for skipped elements too, so the number in a message is the element's
    // zero-based place in the array: the third one is "configuration 2".
    std::string where = source + ": configuration " + std::to_string(index++);
    if (!v.dict()) {
      Log::Error("GameEngineBuildSettings: " + where + " is not a dict; ignored");
      continue;
    }
    // The name only makes the messages clearer. If it is missing or not a string, the number alone
    // identifies the entry, and ReadConfiguration reports the fault.
    if (const std::string* name = v.dict()->Find("configurationName")
                                      ? v.dict()->Find("configurationName")->get<std::string>()
                                      : nullptr)
      where += " '" + *name + "'";
    // A broken entry is left out, so it can never become the active one half-read.
    if (auto c = ReadConfiguration(*v.dict(), where))
      settings.configurations.push_back(std::move(*c));
  }
  // Without this entry the switches keep their defaults and nothing is logged.
  if (const PropertyListValue* debug = table->Find("GameEngineDebugSupport")) {
    const GameEnginePropertyList* t = debug->dict();
    if (!t || !ReadDebugSettings(*t, settings.debugSupport, source + ": GameEngineDebugSupport")) {
      Log::Error("GameEngineBuildSettings: " + source + ": development switches left off");
      // Undoes what was stored before the bad entry: with debugAnalytics true followed by
      // limitFPSInEditor -1, the true would otherwise remain. The configurations already read are
      // kept.
      settings.debugSupport = {};
    }
  }
  for (const auto& entry : *table) {
    std::string key = Utf8::FoldCase(entry.key);
    if (key != "configurations" && key != "gameenginedebugsupport")
      Log::Warning("GameEngineBuildSettings: " + source + ": unknown field '" + entry.key +
                   "' ignored");
  }
  return settings;
}
