/*
 * Prepares the state that tests of downloaded configuration and patches run in. SetUp installs a
 * Linux configuration, short network limits and a handler that records analytics events, and only
 * then creates the application. A test then calls Serve to publish two documents and redirect the
 * downloads to them, or WriteCache to leave an encrypted patch on disk, and drives frames with
 * StepUntil. Much of what is changed here is static and outlives the fixture object, so TearDown
 * takes the overrides back.
 */
#pragma once
// A fresh application, data directory, build configuration and loopback
// server for each test of the remote configuration and the patch.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "LoopbackServer.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDevice.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "services/AnalyticsEventHook.h"
#include "services/GameEngineAppConfig.h"
#include "services/GameEnginePatch.h"
#include "services/Patch.h"
#include "services/RemoteDownload.h"
#include "storage/DateTime.h"
#include "storage/GameEngineCrypt.h"
#include "storage/GameEngineStorage.h"

// Shared by the configuration's patchCacheKey and WriteCache, so a cache file written by a test is
// encrypted under the key that the configuration holds.
inline const std::string kTestPatchKey = "0123456789abcdef0123456789ABCDEF";

// The names in Serve contain "v1" and "linux", in step with appConfigVersion "1" here and the
// Linux target that SetUp passes. Change them together.
inline GameEngineBuildConfiguration RemoteTestConfiguration(NorvellaneBuildTarget target) {
  GameEngineBuildConfiguration c;
  c.configurationName = "Test";
  c.buildTarget = target;
  c.appName = "brasquell-test";
  c.gameVersion = "1.2.3";
  c.appConfigBucket = "test-bucket";
  c.appConfigVersion = "1";
  c.IsPatchDownloadSupported = true;
  c.storageFileKey = std::string(32, 'k');
  c.patchCacheKey = kTestPatchKey;
  return c;
}

// The engine is reset after the new configuration is in place, so an engine created later starts
// from it.
inline void UseConfiguration(const GameEngineBuildConfiguration& c) {
  UseOnlyBuildConfiguration(c);
  GameEngine::ResetForTests();
}

// dictBody is inserted as it is, without escaping, so the caller passes finished key and value
// elements and ends them with a newline if the closing tag is to stand on its own line.
inline std::string PlistDocument(const std::string& dictBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
         dictBody + "</dict>\n</plist>\n";
}

class RemoteServicesTest : public GameTestFixture {
 protected:
  RemoteServicesTest() : GameTestFixture("bq-remote") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    UseConfiguration(RemoteTestConfiguration(NorvellaneBuildTarget::Linux));
    // A download is limited to 3 seconds in total, well under the 15 that StepUntil allows, so a
    // failing transfer can end and be observed before the wait gives up.
    HttpOptions o;
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = 3000;
    o.lowSpeedBytesPerSecond = 64;
    o.lowSpeedSeconds = 1;
    RemoteDownload::SetOptionsForTests(o);
    // The handler holds this fixture's address, which is why TearDown has to remove it before the
    // object is destroyed.
    AnalyticsEventHook::SetHandler(
        [this](const std::string& name, const AnalyticsEventHook::Data& d) {
          events.push_back({name, d});
        });
    app = std::make_unique<Application>();
  }
  void TearDown() override {
    StopApp();
    ResetServices();
    RemoteDownload::SetBaseAddressForTests(std::nullopt);
    RemoteDownload::SetOptionsForTests(std::nullopt);
    AnalyticsEventHook::SetHandler(nullptr);
    GameEngineBuildSettings::RestoreForTests();
    DateTime::SetNowForTests(nullptr);
    GameTestFixture::TearDown();
  }
  // The services the downloads touch; the build settings stay as the case set them.
  void ResetServices() override {
    GameEngine::ResetForTests();
    GameEngineDevice::ResetForTests();
    GameEngineStorage::ResetForTests();
    GameEngineCrypt::ResetForTests();
    GameEngineAppConfig::ResetForTests();
    GameEnginePatch::ResetForTests();
    Patch::ResetForTests();
    // Subscribers added by one test would otherwise still be called in the next.
    GameEngineAppConfig::appConfigDownloadedEvent.Clear();
    GameEnginePatch::patchDownloadedDelegate.Clear();
    GameEngine::SetRemoteConfigurationCheck(nullptr);
    GameEngine::UnregisterService("GameEngineAppConfig");
    RemoteDownload::SetBaseAddresses({});
  }

  // Serves the given patch and configuration and points the downloads at it.
  void Serve(const std::string& patchText, const std::string& configText) {
    // The texts are captured by value because the server calls these handlers after Serve has
    // returned and its arguments may be gone.
    server.server().Get("/base/patch_v1.plist",
                        [patchText](const httplib::Request&, httplib::Response& r) {
                          r.set_content(patchText, "text/xml");
                        });
    server.server().Get("/base/appconfig_v1.linux.plist",
                        [configText](const httplib::Request&, httplib::Response& r) {
                          r.set_content(configText, "text/xml");
                        });
    server.Start();
    RemoteDownload::SetBaseAddressForTests(server.Url("/base"));
  }

  bool StepUntil(const std::function<bool()>& done) {
    return StepUntilReal(*app, done, std::chrono::seconds(15));
  }

  std::filesystem::path CachePath() const {
    return GameEngineStorage::GetInternalStoragePath(GameEnginePatch::kDefaultCacheFileName);
  }
  // An ASSERT here leaves just this helper: the test is marked as failed but goes on after the
  // call.
  void WriteCache(const std::string& plainDocument) {
    auto bytes = GameEngineCrypt::encrypt(plainDocument, kTestPatchKey);
    ASSERT_TRUE(bytes);
    std::filesystem::create_directories(CachePath().parent_path());
    ASSERT_TRUE(GameEngineStorage::WriteToFileAtomically(CachePath(), *bytes));
  }

  struct Event {
    std::string name;
    AnalyticsEventHook::Data data;
  };
  LoopbackServer server;
  std::vector<Event> events;
};
