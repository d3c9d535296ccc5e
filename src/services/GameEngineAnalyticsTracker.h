#pragma once
// The web-analytics tracker: each event hit is one HTTP POST of a JSON
// object to the collector address of the build configuration. Nothing
// waits: requests complete on the frame loop (HttpService) and Poll()
// forgets them. When the collector is slow or gone, hits beyond
// kMaxInFlight are dropped rather than queued without end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

struct GameEngineAnalyticsTrackerSettings {
  std::string collectorURL;
  std::string trackingID;
  std::string appVersion;
  std::string productName;
  std::string bundleID;
};

class GameEngineAnalyticsTracker {
 public:
  using Settings = GameEngineAnalyticsTrackerSettings;
  static constexpr std::size_t kMaxInFlight = 16;

  GameEngineAnalyticsTracker(Settings settings, std::string clientID);

  // The id that tells this installation's hits apart: a random UUID kept in
  // `file`, made anew when the file is missing or holds something else.
  static std::string LoadOrCreateClientID(const std::filesystem::path& file);
  static std::filesystem::path DefaultClientIDPath();

  // The JSON body of one event hit.
  std::string HitBody(const std::string& category, const std::string& action,
                      const std::optional<std::string>& label,
                      const std::optional<std::int32_t>& value) const;

  // Starts the POST; false (logged) when the hit was dropped.
  bool SendEventHit(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label,
                    const std::optional<std::int32_t>& value);
  // Forgets finished requests; a failure is logged once until a hit gets through.
  void Poll();

  std::size_t inFlight() const { return requests_.size(); }
  const Settings& settings() const { return settings_; }
  const std::string& clientID() const { return clientID_; }
  static void SetOptionsForTests(std::optional<HttpOptions> options);

 private:
  Settings settings_;
  std::string clientID_;
  std::vector<std::shared_ptr<HttpRequest>> requests_;
  bool failing_ = false;
  bool dropping_ = false;
};
