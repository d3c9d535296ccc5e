#pragma once
// The engine's analytics service on the desktop: every event becomes one
// JSON line {"time","name","data","action","label","value"} appended to
// <data dir>/analytics/events.jsonl. When a line would take the file past
// maxBytes, the file becomes events.1.jsonl (replacing the older one) and a
// new file starts, so the two never hold more than about 2 x maxBytes.
#include <cstddef>
#include <filesystem>
#include <string>

#include "services/GameEngineAnalyticsEvent.h"

class GameEngineAnalyticsEventFile {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 1u << 20;

  explicit GameEngineAnalyticsEventFile(std::filesystem::path path,
                                        std::size_t maxBytes = kDefaultMaxBytes);

  // The default place below Paths::DataDir().
  static std::filesystem::path DefaultPath();
  static std::string Line(const GameEngineAnalyticsEvent& event, const std::string& time);

  // False when the line could not be written (logged once per run of failures).
  bool Append(const GameEngineAnalyticsEvent& event);

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path rotatedPath() const;

 private:
  bool Write(const std::string& line);
  void Fail(const std::string& why);

  std::filesystem::path path_;
  std::size_t maxBytes_;
  bool failing_ = false;
};
