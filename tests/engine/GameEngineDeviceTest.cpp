/*
 * Derives platform, names and television state from the build target and a probe supplied by the
 * test, then shows how a configuration's support methods depend on them. The Is... fields stay as
 * configured, while the lower-case methods answer for the device at hand. Cases go through Use, so
 * the device service starts without results from an earlier target.
 */
#include "engine/GameEngineDevice.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/input/InputBackend.h"

namespace {
using Platform = GameEngineDevice::Platform;

class DeviceTest : public EngineTest {
 protected:
  // Services are reset first, then settings and probe are installed, then the Application is made.
  // Configuration pointers from before a call should be fetched again afterwards, as the
  // television test does.
  void Use(const char* configuration, std::function<bool()> tvProbe = nullptr) {
    ResetServices();
    GameEngineBuildSettings::ReplaceForTests(TestSettings(configuration));
    GameEngineDevice::SetTelevisionProbe(std::move(tvProbe));
    app = std::make_unique<Application>();
  }
};

TEST_F(DeviceTest, PlatformAndNamesFollowTheBuildTarget) {
  struct Case {
    const char* configuration;
    bool television;
    Platform platform;
    const char* name;
    const char* readable;
  };
  // Only Android together with a television gives the separate names; its platform value stays
  // Android. On Linux and Amazon a probe that says true changes nothing.
  for (const Case& c : {Case{"Linux", false, Platform::Linux, "linux", "Linux"},
                        Case{"Linux", true, Platform::Linux, "linux", "Linux"},
                        Case{"Amazon", true, Platform::Amazon, "amazon", "Amazon"},
                        Case{"Android", false, Platform::Android, "android", "Android"},
                        Case{"Android", true, Platform::Android, "androidtv", "AndroidTV"}}) {
    SCOPED_TRACE(std::string(c.configuration) + (c.television ? " tv" : ""));
    int probes = 0;
    Use(c.configuration, [&] {
      ++probes;
      return c.television;
    });
    GameEngineDevice* d = GameEngineDevice::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->platform, c.platform);
    EXPECT_EQ(d->platformName, c.name);
    EXPECT_EQ(d->platformReadableName, c.readable);
    bool tv = c.television && c.platform == Platform::Android;
    EXPECT_EQ(d->IsAndroidTV(), tv);
    EXPECT_EQ(d->IsAndroidTV(), tv);
    // At most one rather than exactly one, since a target other than Android can be decided
    // without asking the probe.
    EXPECT_LE(probes, 1);  // worked out once
  }
}

// The exception must not leave the service. The device is then treated as plain Android, names
// included.
TEST_F(DeviceTest, FailingTelevisionCheckCountsAsNoTelevision) {
  Use("Android", []() -> bool { throw std::runtime_error("no ui mode service"); });
  EXPECT_FALSE(GameEngineDevice::Instance()->IsAndroidTV());
  EXPECT_EQ(GameEngineDevice::Instance()->platformName, "android");
}

TEST_F(DeviceTest, SwitchesReadFalseOnTelevision) {
  Use("Android", [] { return true; });
  const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsTouchSupported && c->IsMouseSupported && c->IsShareSupported);
  EXPECT_FALSE(c->touchSupported());
  EXPECT_FALSE(c->mouseSupported());
  EXPECT_FALSE(c->keyboardSupported());
  EXPECT_FALSE(c->moreGamesSupported());
  EXPECT_FALSE(c->leaderboardsSupported());
  EXPECT_FALSE(c->isShareSupported());

  Use("Android", [] { return false; });
  c = GameEngine::buildConfiguration();
  EXPECT_TRUE(c->touchSupported() && c->mouseSupported() && c->keyboardSupported() &&
              c->moreGamesSupported() && c->leaderboardsSupported() && c->isShareSupported());
}

TEST_F(DeviceTest, DesktopTouchNeedsATouchDevice) {
  Use("Linux");
  auto input = std::make_unique<ScriptedInput>();
  // The Application takes ownership of the backend, so a plain pointer is kept to change it
  // afterwards.
  ScriptedInput* scripted = input.get();
  app->SetInputBackend(std::move(input));
  const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
  EXPECT_FALSE(c->touchSupported());
  EXPECT_TRUE(c->mouseSupported());
  // The same configuration object now answers differently, so touch support must be asked of the
  // input on each call and not stored.
  scripted->touchDevice = true;
  EXPECT_TRUE(c->touchSupported());
}
}  // namespace
