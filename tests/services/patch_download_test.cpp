/*
 * Follows the patch from its start to its end: the cached copy, the download, the announcement to
 * listeners and the new cache file. The first Patch::Instance() call loads the cache and begins
 * the download, so the server, base address, configuration, cache file and log capture have to be
 * in place before it. The download then moves on as frames are stepped, which is why most tests
 * wait with StepUntil. A failed download must leave the cached patch in force and its file
 * untouched.
 */
#include <gmock/gmock.h>

#include "RemoteServicesTestSupport.h"
#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "services/GameEngineSerializablePatchableInt.h"

namespace {
// Its version, 1.10, differs from the 0.9 of the cached patch, so a test can tell which one is in
// force.
const std::string kGoodPatch = PlistDocument(
    "<key>Global</key><dict><key>LatestVersion_Linux</key><string>1.10</string></dict>\n"
    "<key>Game</key><dict><key>Goals</key><integer>7</integer></dict>\n");
const std::string kCachedPatch = PlistDocument(
    "<key>Global</key><dict><key>LatestVersion_Linux</key><string>0.9</string></dict>\n");

// Counts the "ApplyPatch" messages that reach its object and ignores the others.
class PatchListener : public Component {
 public:
  int applied = 0;
  void OnMessage(std::string_view m) override {
    if (m == "ApplyPatch") ++applied;
  }
};
}  // namespace

using PatchDownload = RemoteServicesTest;

TEST_F(PatchDownload, GoodPatchIsFetchedCachedAndApplied) {
  Serve(kGoodPatch, PlistDocument(""));
  auto* live = app->world().CreateObject("Live")->AddComponent<PatchListener>();
  GameObject* sleeping = app->world().CreateObject("Sleeping");
  auto* inactive = sleeping->AddComponent<PatchListener>();
  // Deactivated before the download ends: the patch is announced to active objects only, so this
  // listener has to stay at 0.
  sleeping->SetActive(false);
  int notified = 0;
  GameEnginePatch::AddDownloadedListener([&] { ++notified; });
  // The default 3 differs from the 7 in the patch, so the value read shows whether the patch was
  // used.
  GameEngineSerializablePatchableInt goals(3, "Game/Goals");
  LogCapture log;

  Patch* patch = Patch::Instance();
  EXPECT_TRUE(patch->isDownloading());
  EXPECT_FALSE(patch->hasDownloaded());
  EXPECT_TRUE(log.Contains("Patch: No local cached patch available"));
  EXPECT_EQ(goals.value(), 3);  // read before the download: the default
  // Runs frames until the download ends. It is an ASSERT because the checks below mean nothing
  // while the download is still going.
  ASSERT_TRUE(StepUntil([&] { return !patch->isDownloading(); }));

  EXPECT_TRUE(patch->hasDownloaded());
  // The text stops at "nocache=", so whatever follows in the address is not checked.
  EXPECT_TRUE(log.Contains("Patch: Trying to download patch '" +
                           server.Url("/base/patch_v1.plist?nocache=")));
  EXPECT_TRUE(log.Contains("Patch: Patch downloaded successfully"));
  EXPECT_EQ(patch->plist().getString("Global/LatestVersion_Linux"), "1.10");
  EXPECT_EQ(live->applied, 1);
  EXPECT_EQ(inactive->applied, 0);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(goals.value(), 7);  // evaluated again by the download

  GameEnginePropertyList cached;
  // The cache file is enciphered, so it is read back with the test key and compared as a property
  // list, not as text.
  ASSERT_TRUE(cached.LoadFromFile(CachePath(), kTestPatchKey));
  EXPECT_EQ(cached, patch->plist());
  // The cache is the account's own.
  EXPECT_EQ(std::filesystem::status(CachePath()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Hits are looked up by path, without the nocache query.
  EXPECT_EQ(server.hits("/base/patch_v1.plist"), 1);
}

TEST_F(PatchDownload, CachedPatchIsInForceAtStart) {
  WriteCache(kCachedPatch);
  auto c = RemoteTestConfiguration(NorvellaneBuildTarget::Linux);
  // With downloads off, what the patch holds can only come from the cache.
  c.IsPatchDownloadSupported = false;
  UseConfiguration(c);
  LogCapture log;
  Patch* patch = Patch::Instance();
  EXPECT_TRUE(log.Contains("Patch: Loaded from local cache"));
  EXPECT_FALSE(patch->isDownloading());
  EXPECT_TRUE(patch->hasDownloaded());  // nothing to wait for
  EXPECT_EQ(patch->plist().getString("Global/LatestVersion_Linux"), "0.9");
}

TEST_F(PatchDownload, UnreadableCacheCountsAsNone) {
  auto c = RemoteTestConfiguration(NorvellaneBuildTarget::Linux);
  c.IsPatchDownloadSupported = false;
  UseConfiguration(c);
  // Three ways for a cache to be unusable: plain text where ciphertext is expected, a mere 10
  // bytes, and a good patch enciphered with another 32-character key. Each must count as no cache
  // and leave an empty list, not half-read data.
  const std::vector<std::pair<const char*, std::string>> caches = {
      {"not enciphered", kCachedPatch},
      {"cut short", "0123456789"},
      {"other key", *GameEngineCrypt::encrypt(kCachedPatch, std::string(32, 'z'))},
  };
  for (const auto& [name, bytes] : caches) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(GameEngineStorage::WriteToFileAtomically(CachePath(), bytes));
    // The cache is read when the patch service is created, so each case needs fresh services. The
    // application goes first, then the services, and the configuration is set again before
    // Instance().
    app.reset();
    ResetServices();
    app = std::make_unique<Application>();
    UseConfiguration(c);
    LogCapture log;
    Patch* patch = Patch::Instance();
    EXPECT_TRUE(log.Contains("Patch: No local cached patch available"));
    EXPECT_TRUE(patch->plist().empty());
  }
}

// Every fault ends within its limits with the loop running; the cached patch
// stays in force and on disk, byte for byte.
TEST_F(PatchDownload, FaultsKeepTheCachedPatch) {
  server.Start();
  SilentListener silent;
  // These are base addresses: the download adds its own file name, as in /base/patch_v1.plist. The
  // faults cover the connection, the time taken, the size with and without a declared length,
  // redirects, error statuses, and answers that arrive well but are no patch.
  const std::vector<std::pair<const char*, std::string>> bases = {
      {"nothing listening", "http://127.0.0.1:" + std::to_string(ClosedPort())},
      {"never answers", silent.Url("")},
      {"drip", server.Url("/drip")},
      {"10 MiB", server.Url("/big")},
      {"10 MiB chunked", server.Url("/big-chunked")},
      {"redirect to file", server.Url("/to-file")},
      {"redirect loop", server.Url("/loop")},
      {"404", server.Url("/status/404")},
      {"500", server.Url("/status/500")},
      {"not a property list", server.Url("/garbage")},
      {"empty answer", server.Url("/empty")},
  };
  WriteCache(kCachedPatch);
  // Read once before the loop and compared after each fault, so a rewrite that changes the file in
  // one case also shows in the cases after it.
  const auto cacheBytes = Files::ReadAll(CachePath());
  ASSERT_TRUE(cacheBytes);
  for (const auto& [name, base] : bases) {
    SCOPED_TRACE(name);
    app.reset();
    ResetServices();
    app = std::make_unique<Application>();
    UseConfiguration(RemoteTestConfiguration(NorvellaneBuildTarget::Linux));
    // Set after the services are rebuilt and before Instance(), which begins the download from
    // this address.
    RemoteDownload::SetBaseAddressForTests(base);
    // The world belongs to the application just created, so each pass needs a listener of its own.
    auto* listener = app->world().CreateObject("Live")->AddComponent<PatchListener>();
    int notified = 0;
    GameEnginePatch::AddDownloadedListener([&] { ++notified; });
    LogCapture log;
    Patch* patch = Patch::Instance();
    ASSERT_TRUE(StepUntil([&] { return !patch->isDownloading(); }));
    EXPECT_TRUE(log.Contains("Patch: Failed to download patch, "));
    EXPECT_FALSE(patch->hasDownloaded());
    EXPECT_EQ(patch->plist().getString("Global/LatestVersion_Linux"), "0.9");
    // A failure is not announced: neither the message to objects nor the downloaded listeners may
    // fire, since the patch in force has not changed.
    EXPECT_EQ(listener->applied, 0);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(Files::ReadAll(CachePath()), cacheBytes);
    app->StepFrames(3);  // the loop goes on
  }
}

TEST_F(PatchDownload, NoAddressEndsTheWaitAtOnce) {
  LogCapture log;
  Patch* patch = Patch::Instance();  // no base address set
  // Checked without stepping a frame: with no address the failure is settled inside Instance(), so
  // code waiting for the download is not held up.
  EXPECT_FALSE(patch->isDownloading());
  EXPECT_FALSE(patch->hasDownloaded());
  EXPECT_TRUE(log.Contains("Patch: Failed to download patch, "));
}

TEST_F(PatchDownload, DownloadsOncePerRun) {
  Serve(kGoodPatch, PlistDocument(""));
  Patch* patch = Patch::Instance();
  ASSERT_TRUE(StepUntil([&] { return !patch->isDownloading(); }));
  // An empty scene is enough, as only the change of scene matters: the patch object has to outlive
  // it and must not download again.
  World::RegisterScene("PatchNext", [](World&) {});
  app->world().LoadScene("PatchNext");
  app->StepFrames(2);
  EXPECT_EQ(Patch::Instance(), patch);
  EXPECT_EQ(server.hits("/base/patch_v1.plist"), 1);
}

TEST_F(PatchDownload, QuittingWithADownloadInFlight) {
  // Declared first, so it outlives the application and the download still waiting on it.
  SilentListener silent;
  RemoteDownload::SetBaseAddressForTests(silent.Url(""));
  Patch* patch = Patch::Instance();
  app->StepFrames(5);
  EXPECT_TRUE(patch->isDownloading());
  app->Quit();
  app->Run(true);  // ends at once with OnApplicationQuit
  // Destroys the application with the request unanswered; this has to return without waiting for
  // the server. A new application must not bring the patch back until someone asks for it.
  app.reset();
  ResetServices();
  app = std::make_unique<Application>();
  EXPECT_FALSE(GameEnginePatch::Instantiated());
}
