/*
 * Parses build settings from property lists and follows a chosen configuration into a running
 * engine. Small builders assemble the documents from XML fragments, so a case spells out only the
 * field it is about. Parsing has two levels of failure: a document of the wrong shape gives no
 * settings, while a fault within one configuration drops just that one. The active name is passed
 * in separately and looked up among the configurations that survived, so callers have to check
 * both results. Log captures show that problems are reported and that key text stays out of the
 * messages.
 */
#include "engine/GameEngineBuildSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineTestSupport.h"
#include "platform/io/Log.h"
#include "storage/StorageSettings.h"

namespace {
// Has to equal the storageFileKey of the Linux configuration in the shipped file. Changing one
// without the other fails the shipped file test and the engine start test.
const std::string kShippedKey = "Qm7,Tz4.Vb8#Lr2/Hx6,Pw9.Nc3#Fd5/";
// 26 letters and 6 digits make the required 32 characters. The text is also searched for in the
// log, so it must not occur in a message for another reason.
const std::string kOtherKey = "abcdefghijklmnopqrstuvwxyz012345";

std::filesystem::path ShippedFile() {
  return std::filesystem::path(BRASQUELL_SOURCE_DIR) / "data/config/build-settings.plist";
}

// `configurations` lands inside the array and `extra` after it, at the top level of the dict.
// Neither is escaped, so callers pass well-formed XML.
std::string Document(const std::string& configurations, const std::string& extra = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
         "version=\"1.0\"><dict><key>configurations</key><array>" +
         configurations + "</array>" + extra + "</dict></plist>";
}

// `fields` is appended after the valid defaults, so a field repeated there appears twice in the
// dict and the later one has to win. The broken cases below depend on this to override a good
// value with a bad one.
std::string Configuration(const std::string& name, const std::string& fields = "") {
  return "<dict><key>configurationName</key><string>" + name +
         "</string><key>buildTarget</key><string>Linux</string><key>storageFileKey</key><string>" +
         kOtherKey + "</string><key>patchCacheKey</key><string>" + kOtherKey + "</string>" +
         fields + "</dict>";
}

// Relies on the log levels being ordered by severity, so that errors count as well as warnings.
bool AnyProblem(const LogCapture& cap) {
  for (const auto& l : cap.lines())
    if (l.level >= LogLevel::Warning) return true;
  return false;
}

class BuildSettingsTest : public EngineTest {
 protected:
  // Environment variables belong to the process. A key left set would replace the one in the
  // shipped file for later tests.
  void TearDown() override {
    unsetenv("BRASQUELL_STORAGE_KEY");
    unsetenv("BRASQUELL_PATCH_CACHE_KEY");
    EngineTest::TearDown();
  }
};

TEST_F(BuildSettingsTest, ShippedFileHoldsTheDesktopConfiguration) {
  LogCapture cap;
  // All three names are loaded from the same file, and one capture spans the loads, so a warning
  // from any of them fails the test.
  for (const char* name : {"Linux", "Android", "Amazon"}) {
    auto s = GameEngineBuildSettings::LoadFile(ShippedFile(), name);
    ASSERT_TRUE(s);
    ASSERT_NE(s->GetActiveConfiguration(), nullptr) << name;
    EXPECT_EQ(s->GetActiveConfiguration()->configurationName, name);
  }
  EXPECT_FALSE(AnyProblem(cap));

  auto s = GameEngineBuildSettings::LoadFile(ShippedFile(), "Linux");
  const GameEngineBuildConfiguration& c = *s->GetActiveConfiguration();
  EXPECT_EQ(c.buildTarget, NorvellaneBuildTarget::Linux);
  EXPECT_EQ(c.storageFileKey, kShippedKey);
  // Only the form of the patch key is checked, so it can change in the file without touching this
  // test, unlike the storage key.
  EXPECT_TRUE(GameEngineBuildSettings::IsKeyText(c.patchCacheKey));
  EXPECT_FALSE(c.gameVersion.empty());
  EXPECT_TRUE(c.IsKeyboardSupported && c.IsMouseSupported && c.IsTouchSupported &&
              c.IsPatchDownloadSupported && c.IsLeaderboardSupported && c.IsAchievementSupported &&
              c.IsShareSupported && c.IsAudioSettingSupported && c.IsScreenRecordingSupported);
  EXPECT_FALSE(c.IsMoreGamesSupported);
  EXPECT_EQ(s->debugSupport.limitFPSInEditor, 0);
  EXPECT_FALSE(s->debugSupport.debugAnalytics);
}

// Covers one field of each kind together with the values used for absent ones: a missing switch
// reads false, a missing delay keeps its default. Delays may be written as integer or real, as
// splashDelay and startGameDelay show.
TEST_F(BuildSettingsTest, FieldsAreReadByKind) {
  auto s = GameEngineBuildSettings::Parse(
      Document(
          Configuration(
              "A",
              "<key>buildTarget</key><integer>1</integer><key>appName</key><string>x</string>"
              "<key>leaderboards</key><array><string>l1</string><string>l2</string></array>"
              "<key>IsShareSupported</key><true/><key>gameConfiguration</key>"
              "<dict><key>dummy</key><integer>7</integer>"
              "<key>startGameDelay</key><real>0.5</real><key>splashDelay</key><integer>0</integer>"
              "<key>teamSelectionOverlayDelay</key><real>1.5</real>"
              "</dict>"),
          "<key>GameEngineDebugSupport</key><dict><key>limitFPSInEditor</key><integer>30</integer>"
          "<key>debugAnalytics</key><true/></dict>"),
      "A", "doc");
  ASSERT_TRUE(s);
  const GameEngineBuildConfiguration* c = s->GetActiveConfiguration();
  ASSERT_NE(c, nullptr);
  // The builder already wrote "Linux" for this key. The appended integer 1 replaces it and maps to
  // Amazon, so targets can be given by number as well as by name.
  EXPECT_EQ(c->buildTarget, NorvellaneBuildTarget::Amazon);
  EXPECT_EQ(c->appName, "x");
  EXPECT_THAT(c->leaderboards, testing::ElementsAre("l1", "l2"));
  EXPECT_TRUE(c->IsShareSupported);
  EXPECT_FALSE(c->IsTouchSupported);
  EXPECT_EQ(c->gameConfiguration.dummy, 7);
  EXPECT_FLOAT_EQ(c->gameConfiguration.startGameDelay, 0.5f);
  EXPECT_FLOAT_EQ(c->gameConfiguration.splashDelay, 0.0f);
  EXPECT_FLOAT_EQ(c->gameConfiguration.menuOverlayDelay, 4.0f);  // absent: the default
  EXPECT_FLOAT_EQ(c->gameConfiguration.teamSelectionOverlayDelay, 1.5f);
  EXPECT_EQ(s->debugSupport.limitFPSInEditor, 30);
  EXPECT_TRUE(s->debugSupport.debugAnalytics);
}

// Of two configurations with the same name the earlier one is used. The comparison is
// case-sensitive, and the lookup follows a later change of activeConfigurationName, since it is
// worked out on the call and not fixed while parsing.
TEST_F(BuildSettingsTest, ActiveNameMatchesExactlyAndTheFirstOneWins) {
  auto s = GameEngineBuildSettings::Parse(
      Document(Configuration("Linux", "<key>appName</key><string>first</string>") +
               Configuration("Linux", "<key>appName</key><string>second</string>")),
      "Linux", "doc");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetActiveConfiguration()->appName, "first");
  s->activeConfigurationName = "linux";
  EXPECT_EQ(s->GetActiveConfiguration(), nullptr);
}

// The third argument of Parse is a label for the source; "doc" comes back in the messages. A
// missing 'configurations' is reported like one of the wrong type.
TEST_F(BuildSettingsTest, DamagedDocumentsAreRefusedWithTheReason) {
  struct Case {
    std::string document;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"not a property list", "GameEngineBuildSettings: cannot read doc"},
      {"<plist version=\"1.0\"><dict><key>configurations</key><string>x</string></dict></plist>",
       "'configurations' should be an array of dicts"},
      {"<plist version=\"1.0\"><dict/></plist>", "'configurations' should be an array of dicts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    LogCapture cap;
    EXPECT_FALSE(GameEngineBuildSettings::Parse(c.document, "Linux", "doc"));
    EXPECT_TRUE(cap.Contains(c.message));
  }
}

TEST_F(BuildSettingsTest, BrokenConfigurationIsLeftOutNamingTheField) {
  struct Case {
    std::string fields;
    std::string message;
  };
  // Each entry overrides or adds one field, so the message can be tied to a single fault. The keys
  // are tried on both sides of the exact length, with 5 and with 33 characters. The delays are
  // tried below the range, above it (61 against a limit of 60) and as nan, which ordinary
  // comparisons with the limits would not catch if written the wrong way round.
  const std::vector<Case> cases = {
      {"<key>IsTouchSupported</key><string>yes</string>",
       "'IsTouchSupported' should be <true/> or <false/>"},
      {"<key>buildTarget</key><string>Windows</string>",
       "'buildTarget' should name a build target"},
      {"<key>leaderboards</key><array><integer>1</integer></array>",
       "'leaderboards' should be an array of strings"},
      {"<key>appName</key><integer>3</integer>", "'appName' should be a string"},
      {"<key>storageFileKey</key><string>short</string>",
       "'storageFileKey' should be 32 printable ASCII"},
      {"<key>patchCacheKey</key><string>" + kOtherKey + "x</string>",
       "'patchCacheKey' should be 32 printable ASCII"},
      {"<key>gameConfiguration</key><string>x</string>", "'gameConfiguration' should be a dict"},
      {"<key>gameConfiguration</key><dict><key>startGameDelay</key><string>8</string></dict>",
       "'gameConfiguration' should be a dict"},
      {"<key>gameConfiguration</key><dict><key>startGameDelay</key><real>-1</real></dict>",
       "'gameConfiguration' should be a dict"},
      {"<key>gameConfiguration</key><dict><key>startGameDelay</key><real>nan</real></dict>",
       "'gameConfiguration' should be a dict"},
      {"<key>gameConfiguration</key><dict><key>splashDelay</key><real>61</real></dict>",
       "'gameConfiguration' should be a dict with an integer 'dummy' and a number "
       "'splashDelay' (seconds, 0 to 60)"},
      {"<key>gameConfiguration</key><dict><key>menuOverlayDelay</key><true/></dict>",
       "'gameConfiguration' should be a dict with an integer 'dummy' and a number "
       "'menuOverlayDelay'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LogCapture cap;
    // The broken configuration comes first and is the active one. The lookup must then give null
    // rather than fall back to "Good", which has moved up to index 0 of the result, while the
    // message still counts positions in the document.
    auto s = GameEngineBuildSettings::Parse(
        Document(Configuration("Bad", c.fields) + Configuration("Good")), "Bad", "doc");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetActiveConfiguration(), nullptr);
    ASSERT_EQ(s->configurations.size(), 1u);
    EXPECT_EQ(s->configurations[0].configurationName, "Good");
    EXPECT_TRUE(cap.Contains("doc: configuration 0 'Bad': " + c.message));
    // Both configurations carry this key, and the 33-character case contains it too, so a message
    // that quoted the value would be caught here.
    EXPECT_FALSE(cap.Contains(kOtherKey));
  }

  LogCapture cap;
  // One configuration lacks both keys and both are reported, so checking goes on after the first
  // fault. The stray string is counted as position 1 although it is no configuration. The settings
  // themselves are still returned, with an empty list.
  auto s = GameEngineBuildSettings::Parse(
      Document("<dict><key>configurationName</key><string>NoKeys</string><key>buildTarget</key>"
               "<string>Linux</string></dict><string>stray</string>"),
      "NoKeys", "doc");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->configurations.empty());
  EXPECT_TRUE(cap.Contains("'storageFileKey' is missing"));
  EXPECT_TRUE(cap.Contains("'patchCacheKey' is missing"));
  EXPECT_TRUE(cap.Contains("doc: configuration 1 is not a dict; ignored"));
}

// A misspelt name is only reported. The real switch then keeps its default, so IsTochSupported
// leaves touch support off in an otherwise usable configuration.
TEST_F(BuildSettingsTest, UnknownFieldsAreNamedButDoNotStopTheBuild) {
  LogCapture cap;
  auto s = GameEngineBuildSettings::Parse(
      Document(Configuration("Linux", "<key>IsTochSupported</key><true/>"),
               "<key>extra</key><string/>"),
      "Linux", "doc");
  ASSERT_TRUE(s);
  EXPECT_NE(s->GetActiveConfiguration(), nullptr);
  EXPECT_TRUE(cap.Contains("unknown field 'IsTochSupported' ignored"));
  EXPECT_TRUE(cap.Contains("doc: unknown field 'extra' ignored"));
}

TEST_F(BuildSettingsTest, EnvironmentReplacesTheKeysWithoutShowingThem) {
  const std::string storageKey = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";
  // The final 1 makes setenv overwrite an existing value. The second call for the storage key
  // needs that, or the good key would stay in place and the refusal would never be tried.
  setenv("BRASQUELL_STORAGE_KEY", storageKey.c_str(), 1);
  setenv("BRASQUELL_PATCH_CACHE_KEY", kOtherKey.c_str(), 1);
  LogCapture cap;
  auto s = GameEngineBuildSettings::LoadFile(ShippedFile(), "Linux");
  ASSERT_TRUE(s && s->GetActiveConfiguration());
  EXPECT_EQ(s->GetActiveConfiguration()->storageFileKey, storageKey);
  EXPECT_EQ(s->GetActiveConfiguration()->patchCacheKey, kOtherKey);

  // Unusable: the build refuses to run rather than use another key.
  setenv("BRASQUELL_STORAGE_KEY", "too short", 1);
  // The patch key variable still holds a usable key, so the refusal comes from the storage key
  // alone.
  s = GameEngineBuildSettings::LoadFile(ShippedFile(), "Linux");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetActiveConfiguration(), nullptr);
  EXPECT_TRUE(cap.Contains("BRASQUELL_STORAGE_KEY must be 32 printable ASCII characters"));
  // The capture covers both loads, so neither the accepted key nor the rejected text may turn up
  // in any line.
  for (const auto& l : cap.lines()) {
    EXPECT_EQ(l.text.find(storageKey), std::string::npos);
    EXPECT_EQ(l.text.find("too short"), std::string::npos);
  }
}

// Numbers run from 0 for Android to 6 for Linux, and 7 is the first one past the end. The whole
// text has to be a number, so "6x" fails although it starts with a valid one, and names are
// case-sensitive.
TEST_F(BuildSettingsTest, BuildTargetNamesAndNumbers) {
  EXPECT_EQ(ParseBuildTarget("Linux"), NorvellaneBuildTarget::Linux);
  EXPECT_EQ(ParseBuildTarget("6"), NorvellaneBuildTarget::Linux);
  EXPECT_EQ(ParseBuildTarget("0"), NorvellaneBuildTarget::Android);
  for (const char* bad : {"7", "-1", "linux", "", "6x"}) EXPECT_FALSE(ParseBuildTarget(bad)) << bad;
  EXPECT_STREQ(BuildTargetName(NorvellaneBuildTarget::XboxOne), "XboxOne");
}

// The unnamed namespace keeps this class apart from the one of the same name in the engine tests,
// which may be linked into the same program.
class MockReviewPrompt : public GameEngineReviewPrompt {
 public:
  MOCK_METHOD(void, ShowNow, (const Settings&), (override));
  MOCK_METHOD(void, Arm, (const Settings&), (override));
  MOCK_METHOD(void, ResetCounters, (), (override));
};

TEST_F(BuildSettingsTest, EngineStartWithTheShippedFileConnectsTheStorage) {
  // Takes the place of the in-memory settings from the fixture. It has to come before the engine's
  // first lookup, because a configuration once found is kept.
  GameEngineBuildSettings::ReplaceFileForTests(ShippedFile(), "Linux");
  auto prompt = std::make_unique<MockReviewPrompt>();
  EXPECT_CALL(*prompt, ResetCounters).Times(1);  // first start: the version changes from "0.0"
  // The prompt is handed over here and the local pointer is empty afterwards, so expectations have
  // to be set before this line.
  GameEngine::SetReviewPrompt(std::move(prompt));

  LogCapture cap;
  ASSERT_NE(GameEngine::Instance(), nullptr);
  ASSERT_TRUE(GameEngineStorage::Instantiated());
  EXPECT_EQ(StorageSettings::StorageKeyText(), kShippedKey);
  EXPECT_EQ(StorageSettings::GameVersion(), GameEngine::buildConfiguration()->gameVersion);
  // The storage file exists as soon as the engine has started, before the first background or
  // quit.
  EXPECT_TRUE(std::filesystem::exists(dataDir / "gameData.plist"));

  // Background and quit both save with the play time.
  GameEngineStorage::Instance()->plist.Remove("PlayTimeSeconds");
  // The key was removed just before, so finding it again proves that this event wrote it and not
  // an earlier save.
  app->SendMinimized(true);
  EXPECT_TRUE(GameEngineStorage::Instance()->plist.Contains("PlayTimeSeconds"));
  app->SendMinimized(false);
  GameEngineStorage::Instance()->plist.Remove("PlayTimeSeconds");
  app->Quit();
  app->Run(true);
  EXPECT_TRUE(GameEngine::isQuitting);
  EXPECT_TRUE(GameEngineStorage::Instance()->plist.Contains("PlayTimeSeconds"));

  EXPECT_FALSE(cap.Contains("Build error"));
  EXPECT_FALSE(cap.Contains(kShippedKey));
  // Replacing the prompt releases the mock, which checks its expectation and keeps it from
  // receiving calls in later tests.
  GameEngine::SetReviewPrompt(nullptr);
}
}  // namespace
