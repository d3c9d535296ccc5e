/*
 * Packs the arguments of every LogEvent overload into one GameEngineAnalyticsEvent and passes it
 * to Send, which masks it, echoes it if asked and hands it to the sinks. Initialize creates the
 * events file, collects the texts to mask and makes the tracker if a collector is configured.
 * Either sink pointer can be null, so each is tested before use. The file override is static state
 * read in Initialize, so a test has to set it before that runs.
 */
#include "services/GameEngineAnalytics.h"

#include <string_view>

#include "engine/GameEngine.h"
#include "engine/GameEngineDebugSupport.h"
#include "platform/io/Log.h"

namespace {
struct EventFileOverride {
  std::optional<std::filesystem::path> path;
  std::size_t maxBytes = GameEngineAnalyticsEventFile::kDefaultMaxBytes;
};
EventFileOverride& FileOverride() {
  static EventFileOverride o;
  return o;
}
constexpr std::string_view kMask = "***";
}  // namespace

void GameEngineAnalytics::SetEventFileForTests(std::optional<std::filesystem::path> path,
                                               std::size_t maxBytes) {
  FileOverride() = {std::move(path), maxBytes};
}

void GameEngineAnalytics::ResetForTests() {
  GameEngineSingleton<GameEngineAnalytics>::ResetForTests();
  // Puts back both defaults, so the next Initialize uses DefaultPath() and kDefaultMaxBytes again.
  FileOverride() = {};
}

void GameEngineAnalytics::Initialize() {
  const EventFileOverride& o = FileOverride();
  eventFile_ = std::make_unique<GameEngineAnalyticsEventFile>(
      o.path ? *o.path : GameEngineAnalyticsEventFile::DefaultPath(), o.maxBytes);
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  // Without a build configuration the events file still works; there is just nothing to mask and
  // no tracker.
  if (!config) return;
  // Keys are collected before the collector check because the events file needs masking even
  // without a tracker. Empty keys must stay out: find("") matches at every position, so Mask would
  // insert "***" forever.
  for (const std::string* key : {&config->storageFileKey, &config->patchCacheKey})
    if (!key->empty()) secrets_.push_back(*key);
  if (config->webAnalyticsCollectorURL.empty()) return;
  GameEngineAnalyticsTracker::Settings s;
  s.collectorURL = config->webAnalyticsCollectorURL;
  s.trackingID = config->webAnalyticsTrackingID;
  s.appVersion = config->gameVersion;
  s.productName = config->appName;
  s.bundleID = config->bundleID;
  tracker_ = std::make_unique<GameEngineAnalyticsTracker>(
      std::move(s), GameEngineAnalyticsTracker::LoadOrCreateClientID(
                        GameEngineAnalyticsTracker::DefaultClientIDPath()));
}

void GameEngineAnalytics::Update() {
  // Finished requests are collected here even when no further event is sent.
  if (tracker_) tracker_->Poll();
}

std::string GameEngineAnalytics::DataText(const EventData& data) {
  std::string out = "{";
  for (const auto& [key, value] : data) {
    if (out.size() > 1) out += ", ";
    out += key + "=" + value;
  }
  return out + "}";
}

void GameEngineAnalytics::Mask(std::string& text) const {
  // The search resumes behind the inserted mask. With the key "abc", "xabcabc" becomes "x***abc"
  // and then "x******". This also lets the loop end if a key itself consists of asterisks.
  for (const std::string& secret : secrets_)
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kMask.size()))
      text.replace(at, secret.size(), kMask);
}

void GameEngineAnalytics::Send(GameEngineAnalyticsEvent e, bool hasData) {
  Mask(e.name);
  // Map keys are const, so the table is rebuilt. Two keys that become equal through masking end up
  // as one entry holding the later value.
  EventData masked;
  for (const auto& [key, value] : e.data) {
    std::string k = key, v = value;
    Mask(k);
    Mask(v);
    masked[k] = v;
  }
  e.data = std::move(masked);
  if (e.action) Mask(*e.action);
  if (e.label) Mask(*e.label);

  // While quitting no service is made again (and asking would log a warning).
  const GameEngineDebugSupport* debug =
      GameEngineDebugSupport::quitting() ? nullptr : GameEngineDebugSupport::Instance();
  // The echo comes after masking, so the log shows the same masked texts as the sinks.
  if (debug && debug->debugAnalytics) {
    Log::Info("GameEngineAnalytics: " + e.name);
    if (hasData) Log::Info("GameEngineAnalytics: Data  : " + DataText(e.data));
    if (e.action) Log::Info("GameEngineAnalytics: Action: " + *e.action);
    if (e.label) Log::Info("GameEngineAnalytics: Label : " + *e.label);
    if (e.value) Log::Info("GameEngineAnalytics: Value : " + std::to_string(*e.value));
  }
  // In the editor a null debug also stops the event, which covers events sent while quitting.
  if (GameEngineDebugSupport::inEditor() && !(debug && debug->sendAnalyticsInEditorMode)) return;
  if (eventFile_) eventFile_->Append(e);
  // The tracker receives no data table; that goes to the events file and the echo.
  if (tracker_) tracker_->SendEventHit(e.name, e.action.value_or("undefined"), e.label, e.value);
}

void GameEngineAnalytics::LogEvent(const std::string& eventName) {
  // False leaves out the data line of the echo; an empty table passed by a caller is still shown
  // as "{}".
  Send({eventName, {}, {}, {}, {}}, false);
}
void GameEngineAnalytics::LogEvent(const std::string& eventName, const EventData& eventData) {
  Send({eventName, eventData, {}, {}, {}}, true);
}
void GameEngineAnalytics::LogEvent(const std::string& eventName, const EventData& eventData,
                                   const std::string& action) {
  Send({eventName, eventData, action, {}, {}}, true);
}
void GameEngineAnalytics::LogEvent(const std::string& eventName, const EventData& eventData,
                                   const std::string& action, const std::string& label) {
  Send({eventName, eventData, action, label, {}}, true);
}
void GameEngineAnalytics::LogEvent(const std::string& eventName, const EventData& eventData,
                                   const std::string& action, std::int32_t value) {
  // The {} in the label's place means no label at all, not an empty text.
  Send({eventName, eventData, action, {}, value}, true);
}
void GameEngineAnalytics::LogEvent(const std::string& eventName, const EventData& eventData,
                                   const std::string& action, const std::string& label,
                                   std::int32_t value) {
  Send({eventName, eventData, action, label, value}, true);
}
