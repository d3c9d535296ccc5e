#pragma once
// The analytics events of a match: "Game Play" and "Game Settings" when it
// starts, "Quality" when it ends. The match controller fills a
// GameEngineAnalyticsMatchStart from its mode flags and the profile.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "competitions/GameModeDefinition.h"
#include "services/GameEngineAnalyticsEvent.h"

class GameEngineAnalytics;
struct SeasonDefinition;

struct GameEngineAnalyticsMatchStart {
  GameMode mode = GameMode::QuickGame;
  bool partyMode = false;
  std::int32_t players = 1;
  const SeasonDefinition* season = nullptr;  // competition matches
  bool autoRun = false;
  std::int32_t time = 0;   // the profile's length choice 0-4
  std::int32_t level = 0;  // 0-3
};

namespace GameEngineAnalyticsMatchEvents {
// The "Type" of each "Game Play" event, in sending order (none for modes
// that send none, such as the five-a-side variant).
std::vector<std::string> GamePlayTypes(const GameEngineAnalyticsMatchStart& match);
// Match minutes for the length choice 0-4: 4, 6, 8, 16, 2 (4 when out of range).
std::int32_t MatchMinutes(std::int32_t timeChoice);
// Data of "Game Settings"; nullopt in the modes that do not send it.
std::optional<GameEngineAnalyticsEvent::Data> GameSettings(
    const GameEngineAnalyticsMatchStart& match);
void LogMatchStart(GameEngineAnalytics& analytics, const GameEngineAnalyticsMatchStart& match);

// The average frame rate over the match, truncated and rounded down to a
// multiple of 5; nullopt without frames (or with a sum that is not > 0).
std::optional<std::int32_t> AverageFps(double frameTimeSum, std::int32_t frameCount);
// "Quality" with "AvgFPS" and "Quality"; nothing when no frame times were collected.
void LogQuality(GameEngineAnalytics& analytics, double frameTimeSum, std::int32_t frameCount,
                std::int32_t qualityLevel);
}  // namespace GameEngineAnalyticsMatchEvents
