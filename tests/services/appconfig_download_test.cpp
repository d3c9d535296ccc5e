/*
 * Runs GameEngineAppConfig against a test HTTP server. The first Instance() call builds the
 * address and starts a download, so the base address, listeners and a replaced clock have to be in
 * place before it. StepUntil() then steps the app until isDownloading falls, and the tests read
 * the resulting state, the log, the recorded events and the server's hit count. Later requests go
 * through CheckForDownload().
 */
#include "RemoteServicesTestSupport.h"
#include "engine/GameEngine.h"
#include "platform/io/Log.h"
#include "services/GameEngineRemoteServices.h"

namespace {
const std::string kConfig =
    PlistDocument("<key>NewsfeedURL</key><string>http://127.0.0.1/news</string>\n");
const char* kConfigPath = "/base/appconfig_v1.linux.plist";
}  // namespace

using AppConfigDownload = RemoteServicesTest;

TEST_F(AppConfigDownload, GoodConfigurationIsFetchedAndAnnounced) {
  Serve(PlistDocument(""), kConfig);
  int notified = 0;
  GameEngineAppConfig::AddDownloadedListener([&] { ++notified; });
  LogCapture log;
  GameEngineAppConfig* config = GameEngineAppConfig::Instance();
  EXPECT_EQ(config->appConfigFile.rfind(server.Url(kConfigPath) + "?nocache=", 0), 0u)
      << config->appConfigFile;
  EXPECT_TRUE(log.Contains("GameEngineAppConfig: appconfig file located at '" +
                           config->appConfigFile + "'"));
  EXPECT_TRUE(log.Contains("GameEngineAppConfig: downloading appconfig...."));
  // The app has not been stepped since Instance(), so the checks up to StepUntil() see the
  // download in flight: configuration still empty and just the start event recorded.
  EXPECT_TRUE(config->isDownloading);
  EXPECT_TRUE(config->appConfig.empty());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Appconfig Download");
  EXPECT_EQ(events[0].data.at("Reason"), "App Start");
  // The date is stored when the download starts, so a stored date alone does not mean success;
  // hasDownloaded tells that.
  EXPECT_NE(GameEngineStorage::Instance()->plist.getDate("AppConfigLastDownloadDate"),
            DateTime::MinValue());

  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  EXPECT_TRUE(config->hasDownloaded);
  EXPECT_TRUE(log.Contains("GameEngineAppConfig: appconfig file downloaded successfully"));
  EXPECT_EQ(config->appConfig.getString("NewsfeedURL"), "http://127.0.0.1/news");
  EXPECT_EQ(notified, 1);
}

// Only a success throttles: one download an hour, measured from the stored date.
TEST_F(AppConfigDownload, ResumeWithinTheHourStartsNothing) {
  Serve(PlistDocument(""), kConfig);
  const DateTime start = *DateTime::FromUtc(2026, 5, 1, 12);
  DateTime now = start;
  // The lambda holds now by reference, so each later assignment moves the clock. It is set before
  // Instance() so that the stored date is 12:00.
  DateTime::SetNowForTests([&] { return now; });
  GameEngineAppConfig* config = GameEngineAppConfig::Instance();
  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  ASSERT_TRUE(config->hasDownloaded);

  LogCapture log;
  // 59 minutes are 3540 s, still short of 3600 s, so both calls are refused and the hit count
  // stays at 1.
  for (int minutes : {1, 59}) {
    now = DateTime::FromTicks(start.ticks() + minutes * 60 * DateTime::kTicksPerSecond);
    config->CheckForDownload("App Resume");
    EXPECT_FALSE(config->isDownloading);
  }
  EXPECT_EQ(log.Count("GameEngineAppConfig: don't downloaded appconfig, too early"), 2);
  EXPECT_EQ(server.hits(kConfigPath), 1);

  // Exactly 3600 s after the stored date is late enough.
  now = DateTime::FromTicks(start.ticks() + 3600 * DateTime::kTicksPerSecond);
  config->CheckForDownload("App Resume");
  EXPECT_TRUE(config->isDownloading);
  config->CheckForDownload("App Resume");  // one in flight is enough
  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  EXPECT_EQ(server.hits(kConfigPath), 2);
  EXPECT_EQ(events.back().data.at("Reason"), "App Resume");
}

TEST_F(AppConfigDownload, ResumeBeforeAnySuccessTriesAgain) {
  server.Start();
  RemoteDownload::SetBaseAddressForTests(server.Url("/status/500"));
  GameEngineAppConfig* config = GameEngineAppConfig::Instance();
  LogCapture log;
  // A failure leaves hasDownloaded false, so the hour does not apply. Instance() makes the first
  // request and each pass one more, 1 + 3 = 4; every pass waits first, because a call during a
  // running download would start nothing.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
    EXPECT_FALSE(config->hasDownloaded);
    config->CheckForDownload("App Resume");
  }
  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  EXPECT_EQ(server.hits("/status/500/appconfig_v1.linux.plist"), 4);
  EXPECT_EQ(log.Count("GameEngineAppConfig: Failed to download appconfig, HTTP 500"), 4);
  EXPECT_FALSE(log.Contains("too early"));
}

TEST_F(AppConfigDownload, FailureKeepsThePreviousConfiguration) {
  server.server().Get("/flip/appconfig_v1.linux.plist",
                      [this](const httplib::Request&, httplib::Response& r) {
                        // The count is still 0 while the first request is handled, so that one
                        // gets the good plist and later ones a truncated one. The HTTP status is a
                        // success either way, so the failure comes from parsing.
                        if (server.hits("/flip/appconfig_v1.linux.plist") == 0)
                          r.set_content(kConfig, "text/xml");
                        else
                          r.set_content("<plist><dict><key>broken", "text/xml");
                      });
  server.Start();
  RemoteDownload::SetBaseAddressForTests(server.Url("/flip"));
  DateTime now = *DateTime::FromUtc(2026, 5, 1, 12);
  DateTime::SetNowForTests([&] { return now; });
  GameEngineAppConfig* config = GameEngineAppConfig::Instance();
  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  ASSERT_TRUE(config->hasDownloaded);

  // Two hours on, or the second request would be refused as too early.
  now = DateTime::FromTicks(now.ticks() + 7200 * DateTime::kTicksPerSecond);
  LogCapture log;
  config->CheckForDownload("App Resume");
  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  EXPECT_TRUE(log.Contains("GameEngineAppConfig: Failed to download appconfig, "));
  EXPECT_EQ(config->appConfig.getString("NewsfeedURL"), "http://127.0.0.1/news");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "Appconfig Failed");
  EXPECT_FALSE(events.back().data.at("Reason").empty());
}

TEST_F(AppConfigDownload, AddressSuffixFollowsThePlatform) {
  RemoteDownload::SetBaseAddressForTests("http://127.0.0.1:1/b");
  struct Case {
    NorvellaneBuildTarget target;
    const char* suffix;
  };
  for (const Case& c : {Case{NorvellaneBuildTarget::Linux, ".linux.plist"},
                        Case{NorvellaneBuildTarget::Amazon, ".amazon.plist"},
                        Case{NorvellaneBuildTarget::Android, ".android.plist"}}) {
    SCOPED_TRACE(c.suffix);
    // The new target is in place before the next Application is built, so no case sees the target
    // of the one before.
    app.reset();
    ResetServices();
    UseConfiguration(RemoteTestConfiguration(c.target));
    app = std::make_unique<Application>();
    EXPECT_EQ(GameEngineAppConfig::PlatformSuffix(), c.suffix);
  }
}

TEST_F(AppConfigDownload, NoAddressNoDownload) {
  GameEngineAppConfig* config = GameEngineAppConfig::Instance();
  EXPECT_TRUE(config->appConfigFile.empty());
  // With no base address set, this returns without starting a download or recording an event.
  config->CheckForDownload("App Resume");
  EXPECT_FALSE(config->isDownloading);
  EXPECT_TRUE(events.empty());
}

// The engine creates the remote configuration in its slot and asks it again
// when the app returns from the background.
TEST_F(AppConfigDownload, EngineStartsAndResumesIt) {
  Serve(PlistDocument(""), kConfig);
  GameEngineRemoteServices::Register();
  ASSERT_TRUE(GameEngine::Instance());
  // Asked before Instance(), which would create the object itself and hide that the engine had
  // not.
  ASSERT_TRUE(GameEngineAppConfig::Instantiated());
  GameEngineAppConfig* config = GameEngineAppConfig::Instance();
  ASSERT_TRUE(StepUntil([&] { return !config->isDownloading; }));
  // Capturing starts after the first download, so the too-early line can only come from the
  // resume.
  LogCapture log;
  app->SendMinimized(true);
  app->Step();
  app->SendMinimized(false);
  app->Step();
  EXPECT_EQ(events.back().name, "Appconfig Download");
  EXPECT_EQ(events.size(), 1u);  // within the hour: no second download
  EXPECT_TRUE(log.Contains("GameEngineAppConfig: don't downloaded appconfig, too early"));
}
