/*
 * Gives the analytics tests a configuration, an application started with it and helpers to read
 * the events file. The configuration has to be set before StartApp, because starting does not
 * reset anything. Restart imitates a second run by remaking the services while the data folder and
 * configuration stay, whereas ResetServices clears more widely between tests.
 */
#pragma once
// A fresh application, data folder and build configuration for the tests of
// the analytics and achievements services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDebugSupport.h"
#include "engine/GameEngineServiceRegistry.h"
#include "engine/GameEngineTesting.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "services/AnalyticsEventHook.h"
#include "services/GameEngineAnalytics.h"
#include "services/GameEngineAnalyticsTracker.h"
#include "services/GameEngineGameCenter.h"

// Tests search the output for this text to prove that it doesn't leak. It has no character that
// JSON must escape, so a plain search would find it in the events file as well.
inline const std::string kAnalyticsTestStorageKey = "Zq4.Wm7#Kd2/Pv9,Hx5.Tb8#Nc3/Rf6,";

// No collector address is set here, so analytics has no tracker unless a test adds one.
inline GameEngineBuildConfiguration AnalyticsTestConfiguration() {
  GameEngineBuildConfiguration c;
  c.configurationName = "Test";
  c.buildTarget = NorvellaneBuildTarget::Linux;
  c.appName = "brasquell-test";
  c.bundleID = "org.brasquell.test";
  c.gameVersion = "2.5.1";
  c.webAnalyticsTrackingID = "BQ-TEST-1";
  c.achievements = {"ach_a", "ach_b"};
  c.leaderboards = {"board_a"};
  c.IsLeaderboardSupported = true;
  c.IsAchievementSupported = true;
  c.storageFileKey = kAnalyticsTestStorageKey;
  c.patchCacheKey = std::string(32, 'p');
  return c;
}

class AnalyticsServicesTest : public GameTestFixture {
 protected:
  AnalyticsServicesTest() : GameTestFixture("bq-analytics") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    Log::SetStderrLevel(LogLevel::Warning);
    UseConfiguration(AnalyticsTestConfiguration());
    StartApp();
  }
  void TearDown() override {
    StopApp();
    ResetServices();
    // The options and the registrations below are static, so they would carry over into the next
    // test.
    GameEngineAnalyticsTracker::SetOptionsForTests(std::nullopt);
    for (const char* name : {"GameEngineAnalytics", "GameEngineGameCenter"})
      GameEngineServiceRegistry::Unregister(name);
    AnalyticsEventHook::SetHandler(nullptr);
    GameTestFixture::TearDown();
  }
  void ResetServices() override {
    GameEngineTesting::ResetAll();
    GameEngineAnalytics::ResetForTests();
    GameEngineGameCenter::ResetForTests();
  }
  static void UseConfiguration(const GameEngineBuildConfiguration& c) {
    UseOnlyBuildConfiguration(c);
    GameEngine::ResetForTests();
  }
  // Starts the run without a reset, so the configuration set before holds.
  void StartApp() { app = std::make_unique<Application>(); }
  // A later run of the game: every service made again from the files.
  void Restart() {
    // The application goes before the services it has been running with. The files in the data
    // folder are untouched, so the new services find what the last run wrote.
    app.reset();
    GameEngineAnalytics::ResetForTests();
    GameEngineGameCenter::ResetForTests();
    GameEngine::ResetForTests();
    GameEngineDebugSupport::ResetForTests();
    StartApp();
  }
  // Options not named here are applied too, with their default values.
  static void SetEditorMode(bool on, bool debugAnalytics) {
    GlobalOptions o;
    o.editorMode = on;
    o.debugAnalytics = debugAnalytics;
    GameEngineDebugSupport::ApplyCommandLine(o);
  }

  std::filesystem::path EventsFile() const { return dataDir / "analytics" / "events.jsonl"; }
  // A missing file gives an empty list, not an error, so a test that needs a line should check the
  // size first.
  static std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};
