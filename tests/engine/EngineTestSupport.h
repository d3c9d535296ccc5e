/*
 * Builds settings with three ready-made configurations in memory and puts them in place before a
 * test's Application is constructed. A test that wants another active configuration replaces the
 * settings and then makes a new Application, in the same order as SetUp. The configurations share
 * their switches and keys and differ only in name and build target, so a different result between
 * them comes from one of those two.
 */
#pragma once
// A fresh application and build settings for each test of the services.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameTestFixture.h"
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
  // Keys have to be 32 printable ASCII characters to be accepted from a document, so the test keys
  // keep that length.
  c.storageFileKey = std::string(32, 'k');
  c.patchCacheKey = std::string(32, 'p');
  return c;
}

// A name that matches none of the three, such as "Nope", gives settings without an active
// configuration.
inline GameEngineBuildSettings TestSettings(const std::string& active = "Linux") {
  GameEngineBuildSettings s;
  s.activeConfigurationName = active;
  s.configurations = {TestConfiguration("Android", NorvellaneBuildTarget::Android),
                      TestConfiguration("Amazon", NorvellaneBuildTarget::Amazon),
                      TestConfiguration("Linux", NorvellaneBuildTarget::Linux)};
  return s;
}

// Services write their files below a fresh directory.
class EngineTest : public GameTestFixture {
 protected:
  EngineTest() : GameTestFixture("brasquell-engine-test") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    GameEngineBuildSettings::ReplaceForTests(TestSettings());
    app = std::make_unique<Application>();
  }
  void ResetServices() override {
    GameTestFixture::ResetServices();
    // The screen is set through a static call, so a size left by one test is put back to landscape
    // here.
    Screen::Set(1280, 720, 96.0f, false);
  }
};
