#pragma once
// A service that holds the active build configuration, looked up when it is
// created:  class MyConfig : public GameEngineConfiguration<MyConfig> {};
// A subclass overriding Initialize calls this one first.
#include <optional>

#include "engine/GameEngineBuildConfiguration.h"
#include "engine/GameEngineBuildSettings.h"
#include "engine/base/GameEngineSingleton.h"

template <class T>
class GameEngineConfiguration : public GameEngineSingleton<T> {
 public:
  // Absent when the build has no usable active configuration.
  std::optional<GameEngineBuildConfiguration> buildConfiguration;

 protected:
  void Initialize() override {
    auto settings = GameEngineBuildSettings::Load();
    const GameEngineBuildConfiguration* active =
        settings ? settings->GetActiveConfiguration() : nullptr;
    if (!active) {
      std::string name = settings ? settings->activeConfigurationName
                                  : GameEngineBuildSettings::ActiveConfigurationName();
      Log::Error(
          "GameEngineConfiguration: Build error. No configuration active or missing. Built with: "
          "'" +
          name + "'");
      return;
    }
    buildConfiguration = *active;
    Log::Info("GameEngineConfiguration: Active build configuration: " + active->configurationName);
  }
};
