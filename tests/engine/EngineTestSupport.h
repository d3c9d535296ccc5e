#pragma once
// A fresh application and build settings for each test of the services.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDebugSupport.h"
#include "engine/GameEngineDevice.h"
#include "engine/GameEngineTesting.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "storage/GameEngineStorage.h"

inline GameEngineBuildConfiguration TestConfiguration(const std::string& name,
                                                      NorvellaneBuildTarget target) {
  GameEngineBuildConfiguration c;
  c.configurationName = name;
  c.buildTarget = target;
  c.appName = "brasquell-test";
  c.gameVersion = "1.2.3";
  c.IsTouchSupported = c.IsMouseSupported = c.IsKeyboardSupported = true;
  c.IsMoreGamesSupported = c.IsLeaderboardSupported = c.IsShareSupported = true;
  c.storageFileKey = std::string(32, 'k');
  c.patchCacheKey = std::string(32, 'p');
  return c;
}

inline GameEngineBuildSettings TestSettings(const std::string& active = "Linux") {
  GameEngineBuildSettings s;
  s.activeConfigurationName = active;
  s.configurations = {TestConfiguration("Android", NorvellaneBuildTarget::Android),
                      TestConfiguration("Amazon", NorvellaneBuildTarget::Amazon),
                      TestConfiguration("Linux", NorvellaneBuildTarget::Linux)};
  return s;
}

inline void ResetServices() {
  GameEngineTesting::ResetAll();
  Screen::Set(1280, 720, 96.0f, false);
}

// Services write their files below a fresh directory.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() /
              ("brasquell-engine-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dataDir);
    Paths::SetDataDirOverride(dataDir);
    ResetServices();
    GameEngineBuildSettings::ReplaceForTests(TestSettings());
    app = std::make_unique<Application>();
  }
  void TearDown() override {
    app.reset();
    ResetServices();
    Paths::ClearDataDirOverride();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  std::filesystem::path dataDir;
  std::unique_ptr<Application> app;
};
