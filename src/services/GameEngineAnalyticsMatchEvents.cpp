/*
 * Works out what a match reports and sends it through GameEngineAnalytics. GamePlayTypes,
 * GameSettings and AverageFps compute their results from the arguments alone, and LogMatchStart
 * and LogQuality turn them into events. An empty list or nullopt means that the event is not sent.
 */
#include "services/GameEngineAnalyticsMatchEvents.h"

#include <cmath>
#include <limits>

#include "competitions/SeasonDefinition.h"
#include "services/GameEngineAnalytics.h"

namespace GameEngineAnalyticsMatchEvents {

std::vector<std::string> GamePlayTypes(const GameEngineAnalyticsMatchStart& m) {
  switch (m.mode) {
    case GameMode::QuickGame:
      // Party mode is tested first, so it wins whatever the number of players.
      if (m.partyMode) return {"Quick Game Party"};
      return {m.players < 2 ? "Quick Game" : "Quick Game Multiplayer"};
    case GameMode::Tutorial:
      return {"Tutorial"};
    case GameMode::Shootout:
      return {"Shootout"};
    case GameMode::Skillgame:
      return {"Skillgame"};
    case GameMode::Season: {
      std::vector<std::string> types;
      if (!m.season) return types;
      // The flags are independent: a season with both isLeague and isSeason set yields two types,
      // and one with none set yields an empty list.
      if (m.season->isEM()) types.push_back("EM");
      if (m.season->isLeague) types.push_back("League");
      if (m.season->isSeason) types.push_back("Season");
      return types;
    }
    default:
      return {};
  }
}

std::int32_t MatchMinutes(std::int32_t timeChoice) {
  static constexpr std::int32_t kMinutes[] = {4, 6, 8, 16, 2};
  return timeChoice >= 0 && timeChoice < 5 ? kMinutes[timeChoice] : kMinutes[0];
}

std::optional<GameEngineAnalyticsEvent::Data> GameSettings(const GameEngineAnalyticsMatchStart& m) {
  if (m.mode != GameMode::QuickGame && m.mode != GameMode::Tutorial && m.mode != GameMode::Season)
    return std::nullopt;
  // A level outside the table is sent as its number, so 7 becomes "7".
  static constexpr const char* kLevels[] = {"Easy", "Normal", "Hard", "Pro"};
  return GameEngineAnalyticsEvent::Data{
      {"Running", m.autoRun ? "Automatic" : "Manual"},
      {"Time", std::to_string(MatchMinutes(m.time)) + " min"},
      {"Difficulty", m.level >= 0 && m.level < 4 ? kLevels[m.level] : std::to_string(m.level)},
      {"Players", std::to_string(m.players) + " players"},
  };
}

void LogMatchStart(GameEngineAnalytics& analytics, const GameEngineAnalyticsMatchStart& m) {
  // One event goes out per type, with the type as both data and label, while the settings follow
  // at most once.
  for (const std::string& type : GamePlayTypes(m))
    analytics.LogEvent("Game Play", {{"Type", type}}, "Play", type);
  if (auto settings = GameSettings(m)) analytics.LogEvent("Game Settings", *settings);
}

std::optional<std::int32_t> AverageFps(double frameTimeSum, std::int32_t frameCount) {
  // Written as !(sum > 0) so that NaN is refused too.
  if (frameCount <= 0 || !(frameTimeSum > 0)) return std::nullopt;
  // 600 frames in 10.5 seconds average 0.0175 s, which is 57.14 frames per second; that is floored
  // to 57 and returned as 55.
  const double fps = std::floor(1.0 / (frameTimeSum / frameCount));
  // A tiny sum can give a rate beyond int32, even infinity, and casting that would be undefined
  // behaviour.
  if (!(fps < std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  const auto whole = static_cast<std::int32_t>(fps);
  return whole - whole % 5;
}

void LogQuality(GameEngineAnalytics& analytics, double frameTimeSum, std::int32_t frameCount,
                std::int32_t qualityLevel) {
  const std::optional<std::int32_t> fps = AverageFps(frameTimeSum, frameCount);
  if (!fps) return;
  analytics.LogEvent("Quality", {{"AvgFPS", std::to_string(*fps) + " FPS"},
                                 {"Quality", "Quality " + std::to_string(qualityLevel)}});
}

}  // namespace GameEngineAnalyticsMatchEvents
