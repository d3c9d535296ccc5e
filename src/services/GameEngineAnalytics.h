#pragma once
// Sends the game's analytics events to the engine's analytics service (the
// events file, GameEngineAnalyticsEventFile) and, when the build names a
// collector, to the web-analytics tracker.
//
// Each LogEvent:
//   1. with GameEngineDebugSupport.debugAnalytics, echo it to the log
//   2. inside the editor (--editor-mode) without sendAnalyticsInEditorMode: stop
//   3. append it to the events file
//   4. tracker: an event hit, category = name, action = action or "undefined"
// The build's key texts never leave in an event: any occurrence is masked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GameEngineSingleton.h"
#include "services/GameEngineAnalyticsEvent.h"
#include "services/GameEngineAnalyticsEventFile.h"
#include "services/GameEngineAnalyticsTracker.h"

class GameEngineAnalytics : public GameEngineSingleton<GameEngineAnalytics> {
 public:
  using EventData = GameEngineAnalyticsEvent::Data;

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const EventData& eventData);
  void LogEvent(const std::string& eventName, const EventData& eventData,
                const std::string& action);
  void LogEvent(const std::string& eventName, const EventData& eventData, const std::string& action,
                const std::string& label);
  void LogEvent(const std::string& eventName, const EventData& eventData, const std::string& action,
                std::int32_t value);
  void LogEvent(const std::string& eventName, const EventData& eventData, const std::string& action,
                const std::string& label, std::int32_t value);

  // "{Key=Value, ...}" as the debug echo shows a data table.
  static std::string DataText(const EventData& data);

  GameEngineAnalyticsEventFile* engineAnalytics() { return eventFile_.get(); }
  // nullptr when the build configuration names no collector.
  GameEngineAnalyticsTracker* tracker() { return tracker_.get(); }
  // Tests: events go to this file instead of the one in the data folder.
  static void SetEventFileForTests(
      std::optional<std::filesystem::path> path,
      std::size_t maxBytes = GameEngineAnalyticsEventFile::kDefaultMaxBytes);
  static void ResetForTests();

  void Update() override;

 protected:
  void Initialize() override;

 private:
  void Send(GameEngineAnalyticsEvent event, bool hasData);
  void Mask(std::string& text) const;

  std::unique_ptr<GameEngineAnalyticsEventFile> eventFile_;
  std::unique_ptr<GameEngineAnalyticsTracker> tracker_;
  std::vector<std::string> secrets_;
};
