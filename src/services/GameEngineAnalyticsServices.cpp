/*
 * Hands GameEngine one callback each for the analytics and achievements services, and gives
 * AnalyticsEventHook a handler that forwards to LogEvent.
 */
#include "services/GameEngineAnalyticsServices.h"

#include "engine/GameEngine.h"
#include "services/AnalyticsEventHook.h"
#include "services/GameEngineAnalytics.h"
#include "services/GameEngineGameCenter.h"

void RegisterAnalyticsServices() {
  GameEngine::RegisterService(GameEngineServiceSlot::Analytics, "GameEngineAnalytics", [] {
    GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
    const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
    // Without a configuration there is no version to report, so the event is skipped.
    if (analytics && config) analytics->LogEvent("App Start", {{"Version", config->gameVersion}});
  });
  GameEngine::RegisterService(GameEngineServiceSlot::Achievements, "GameEngineGameCenter",
                              [] { GameEngineGameCenter::Create(); });
  AnalyticsEventHook::SetHandler([](const std::string& name, const AnalyticsEventHook::Data& data) {
    // The instance is looked up for each event, so the handler keeps no pointer that could dangle.
    if (GameEngineAnalytics* analytics = GameEngineAnalytics::Instance())
      analytics->LogEvent(name, data);
  });
}
