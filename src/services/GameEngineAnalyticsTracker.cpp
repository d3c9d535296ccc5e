/*
 * Posts event hits as JSON to the collector and watches over the requests until they finish.
 * SendEventHit builds the body with HitBody, starts a request and keeps it in requests_; Poll
 * later removes the finished ones and notes failures. LoadOrCreateClientID supplies the id that
 * each body carries, kept in a file so that it stays the same between runs. Poll has to be called
 * regularly, or the outcome of the last hits goes unnoticed.
 */
#include "services/GameEngineAnalyticsTracker.h"

#include <algorithm>
#include <cctype>
#include <random>

#include <fmt/format.h>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/net/HttpService.h"
#include "services/GameEngineAnalyticsJson.h"

namespace {
std::optional<HttpOptions>& TestOptions() {
  static std::optional<HttpOptions> o;
  return o;
}

HttpOptions HitOptions() {
  if (TestOptions()) return *TestOptions();
  HttpOptions o;
  o.connectTimeoutMs = 5000;
  o.totalTimeoutMs = 10000;
  o.maxBodyBytes = 16u << 10;  // the answer is not read
  o.maxRedirects = 0;
  return o;
}

// Checks the form only: 36 characters, dashes at four fixed places, hex digits of either case
// elsewhere. Version and variant bits are not examined.
bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// Version 4 UUID. random_device, not the game's Random: a fixed match seed
// must not make every installation look alike, nor this draw shift the match.
std::string NewUuid() {
  std::random_device rd;
  std::uint8_t b[16];
  // Four draws of 32 bits fill the 16 bytes, lowest byte first.
  for (int i = 0; i < 16; i += 4) {
    const std::uint32_t r = rd();
    for (int k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  // Byte 6 gets the version 4 in its upper half, so AB becomes 4B. Byte 8 gets the variant bits 10
  // at its top, so FF becomes BF.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where IsUuid
    // expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += fmt::format("{:02x}", b[i]);
  }
  return s;
}
}  // namespace

GameEngineAnalyticsTracker::GameEngineAnalyticsTracker(Settings settings, std::string clientID)
    : settings_(std::move(settings)), clientID_(std::move(clientID)) {}

std::filesystem::path GameEngineAnalyticsTracker::DefaultClientIDPath() {
  return Paths::DataDir() / "analytics" / "client-id";
}

std::string GameEngineAnalyticsTracker::LoadOrCreateClientID(const std::filesystem::path& file) {
  // If nothing can be read, a new id is made without a warning; the warning is for a file whose
  // text is no id.
  if (auto text = Files::ReadAll(file, 256)) {
    std::string id = *text;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (IsUuid(id)) return id;
    Log::Warning("GameEngineAnalyticsTracker: " + file.string() +
                 " holds no client id; a new one replaces it");
  }
  std::string id = NewUuid();
  std::string error;
  Files::EnsureDirectory(file.parent_path());
  // The id is saved with a line break, which the loop above strips again because IsUuid wants
  // exactly 36 characters. If saving fails the new id still serves this run.
  if (!Files::AtomicReplace(file, id + "\n", &error))
    Log::Warning("GameEngineAnalyticsTracker: cannot keep the client id in " + file.string() +
                 ": " + error);
  return id;
}

std::string GameEngineAnalyticsTracker::HitBody(const std::string& category,
                                                const std::string& action,
                                                const std::optional<std::string>& label,
                                                const std::optional<std::int32_t>& value) const {
  using GameEngineAnalyticsJson::Quote;
  std::string body =
      "{\"trackingId\":" + Quote(settings_.trackingID) + ",\"clientId\":" + Quote(clientID_) +
      ",\"app\":{\"name\":" + Quote(settings_.productName) +
      ",\"version\":" + Quote(settings_.appVersion) + ",\"id\":" + Quote(settings_.bundleID) +
      "},\"hit\":\"event\"" + ",\"category\":" + Quote(category) + ",\"action\":" + Quote(action);
  // Unlike in the events file, an absent label or value is left out instead of written as null.
  if (label) body += ",\"label\":" + Quote(*label);
  if (value) body += ",\"value\":" + std::to_string(*value);
  return body + "}";
}

bool GameEngineAnalyticsTracker::SendEventHit(const std::string& category,
                                              const std::string& action,
                                              const std::optional<std::string>& label,
                                              const std::optional<std::int32_t>& value) {
  // Finished requests are removed first, so they do not count against the limit below.
  Poll();
  if (requests_.size() >= kMaxInFlight) {
    if (!dropping_)
      Log::Warning(fmt::format(
          "GameEngineAnalyticsTracker: {} hits still on their way; further hits are dropped",
          requests_.size()));
    // Set while hits are being dropped, so a run of drops logs one warning; the next accepted hit
    // clears it.
    dropping_ = true;
    return false;
  }
  dropping_ = false;
  requests_.push_back(HttpService::Get().client().Post(settings_.collectorURL,
                                                       HitBody(category, action, label, value),
                                                       "application/json", HitOptions()));
  // True means that the request was started, not that the hit arrived.
  return true;
}

void GameEngineAnalyticsTracker::Poll() {
  // Unfinished requests stay. Finished ones are removed whether they succeeded or not, so a failed
  // hit is not sent again.
  std::erase_if(requests_, [this](const std::shared_ptr<HttpRequest>& r) {
    if (!r->done()) return false;
    if (r->result().ok) {
      // A delivered hit allows the next failure to be logged again.
      failing_ = false;
    } else if (!failing_) {
      Log::Warning("GameEngineAnalyticsTracker: hit not delivered, " + r->result().error);
      failing_ = true;
    }
    return true;
  });
}

void GameEngineAnalyticsTracker::SetOptionsForTests(std::optional<HttpOptions> options) {
  // HitOptions reads this for each hit, so a change applies from the next one, and nullopt brings
  // back the normal limits.
  TestOptions() = std::move(options);
}
