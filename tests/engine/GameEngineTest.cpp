/*
 * Runs the engine from its first lookup to quitting: it finds the build configuration, creates the
 * registered services in slot order, sets the frame rate, watches the screen and reacts to
 * background and return. Services join a registry that outlasts a single test, under names
 * beginning with "test.", and their callbacks record the order in `created`. A configuration that
 * was found is kept, so settings have to be in place before the engine is first asked for. Tests
 * that go through several configurations therefore reset the services and make a local Application
 * on each pass.
 */
#include "engine/GameEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameEngineConfiguration.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"

namespace {
using ::testing::ElementsAre;

class MockReviewPrompt : public GameEngineReviewPrompt {
 public:
  MOCK_METHOD(void, ShowNow, (const Settings&), (override));
  MOCK_METHOD(void, Arm, (const Settings&), (override));
  MOCK_METHOD(void, ResetCounters, (), (override));
};

// Stand-ins for services that join the creation order.
struct FakeStorage : GameEngineSingleton<FakeStorage> {};
struct FakeInput : GameEngineSingleton<FakeInput> {};

class GameEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FakeStorage::ResetForTests();
    FakeInput::ResetForTests();
  }
  void TearDown() override {
    for (const auto& e : GameEngineServiceRegistry::Entries())
      if (e.name.rfind("test.", 0) == 0) GameEngine::UnregisterService(e.name);
    EngineTest::TearDown();
  }
  std::vector<std::string> created;
  void Join(GameEngineServiceSlot slot, const std::string& name) {
    // The callback captures the fixture, so an entry left registered would write to a destroyed
    // vector in a later test. The prefix is what lets TearDown find it.
    GameEngine::RegisterService(slot, "test." + name, [this, name] { created.push_back(name); });
  }
};

// Services join in a mixed order on purpose. The slot decides first, so analytics comes before
// input although it joined later; within the Storage slot the order of joining decides.
TEST_F(GameEngineTest, StartLogsItsStepsAndCreatesServicesInSlotOrder) {
  Join(GameEngineServiceSlot::Input, "input");
  Join(GameEngineServiceSlot::Storage, "storage");
  Join(GameEngineServiceSlot::Analytics, "analytics");
  Join(GameEngineServiceSlot::RemoteConfiguration, "appconfig");
  Join(GameEngineServiceSlot::Storage, "storage-extra");
  // Registering an existing name swaps the callback but keeps the place, so "storage" still runs
  // before "storage-extra".
  GameEngine::RegisterService(GameEngineServiceSlot::Storage, "test.storage", [this] {
    created.push_back("storage");
    FakeStorage::Create();
  });
  // Cleared first, so that the 60 expected below can only come from the engine's start.
  app->SetTargetFrameRate(0);

  LogCapture cap;
  GameEngine* engine = GameEngine::Instance();
  ASSERT_NE(engine, nullptr);
  EXPECT_THAT(created, ElementsAre("analytics", "appconfig", "storage", "storage-extra", "input"));
  EXPECT_TRUE(FakeStorage::Instantiated());
  EXPECT_EQ(app->targetFrameRate(), 60);
  EXPECT_TRUE(GameEngineDebugSupport::Instantiated());

  std::vector<std::string> lines;
  for (const auto& l : cap.lines()) lines.push_back(l.text);
  auto at = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  auto awake = at("+++ gameEngine awake");
  auto active = at("GameEngine: Active build configuration: Linux");
  auto init = at("GameEngine: Initializing 'brasquell-test'...");
  // A line that was not logged gets the index lines.size(). With init below that and awake <
  // active < init, this one bound proves that all three lines are present.
  ASSERT_LT(init, static_cast<long>(lines.size()));
  EXPECT_LT(awake, active);
  EXPECT_LT(active, init);

  // Looked up once: later reads neither log nor look again.
  cap.Clear();
  ASSERT_NE(GameEngine::buildConfiguration(), nullptr);
  ASSERT_NE(GameEngine::gameConfiguration(), nullptr);
  EXPECT_EQ(GameEngine::buildConfiguration()->gameVersion, "1.2.3");
  EXPECT_FALSE(cap.Contains("Active build configuration"));
  EXPECT_EQ(GameEngine::Instance(), engine);
  // Six registrations were made, but one replaced another, and the second Instance call ran no
  // callback again.
  EXPECT_EQ(created.size(), 5u);
}

// An entry needs both a name and a callback. The replaced "a" keeps its place ahead of "b", and
// UnregisterService tells by its result whether there was anything to remove.
TEST_F(GameEngineTest, RegistryRefusesEmptyEntriesAndReplacesByName) {
  EXPECT_FALSE(GameEngine::RegisterService(GameEngineServiceSlot::Input, "", [] {}));
  EXPECT_FALSE(GameEngine::RegisterService(GameEngineServiceSlot::Input, "test.none", nullptr));
  Join(GameEngineServiceSlot::Input, "a");
  Join(GameEngineServiceSlot::Input, "b");
  GameEngine::RegisterService(GameEngineServiceSlot::Input, "test.a",
                              [this] { created.push_back("a2"); });
  GameEngine::Instance();
  EXPECT_THAT(created, ElementsAre("a2", "b"));
  EXPECT_TRUE(GameEngine::UnregisterService("test.a"));
  EXPECT_FALSE(GameEngine::UnregisterService("test.a"));
}

// One analytics switch comes from the command line options and the other from the settings. Both
// have to hold at the end, so neither source may wipe out the other.
TEST_F(GameEngineTest, DevelopmentFrameLimitAndCommandLineSwitches) {
  GameEngineBuildSettings s = TestSettings();
  s.debugSupport.limitFPSInEditor = 24;
  s.debugSupport.sendAnalyticsInEditorMode = true;
  GameEngineBuildSettings::ReplaceForTests(s);
  GlobalOptions options;
  options.debugAnalytics = true;
  options.editorMode = true;
  std::string why;
  // Called before the first Instance, so that the switches are known when the engine starts.
  ASSERT_TRUE(GameEngine::PrepareToStart(options, &why)) << why;

  GameEngine::Instance();
  // The limit from the settings takes the place of the usual 60.
  EXPECT_EQ(app->targetFrameRate(), 24);
  GameEngineDebugSupport* debug = GameEngineDebugSupport::Instance();
  EXPECT_TRUE(debug->debugAnalytics);
  EXPECT_TRUE(debug->sendAnalyticsInEditorMode);
  EXPECT_TRUE(GameEngineDebugSupport::inEditor());
}

TEST_F(GameEngineTest, MissingOrUnknownConfigurationIsReportedOnEveryLookup) {
  Join(GameEngineServiceSlot::Storage, "storage");
  for (const char* active : {"Nope", ""}) {
    SCOPED_TRACE(active);
    ResetServices();
    GameEngineBuildSettings::ReplaceForTests(TestSettings(active));
    auto local = std::make_unique<Application>();
    LogCapture cap;
    const std::string error =
        std::string("GameEngine: Build error. No configuration active or missing. Built with: '") +
        active + "'";
    EXPECT_EQ(GameEngine::buildConfiguration(), nullptr);
    EXPECT_EQ(GameEngine::gameConfiguration(), nullptr);
    // Two lookups give two messages: a failure is not remembered, while a configuration that was
    // found is looked up only once.
    EXPECT_EQ(cap.Count(error), 2);

    std::string why;
    EXPECT_FALSE(GameEngine::PrepareToStart(GlobalOptions{}, &why));
    EXPECT_NE(why.find(active), std::string::npos);
    EXPECT_NE(why.find("build-settings.plist"), std::string::npos);

    // The engine object is made even without a configuration. Only the services are held back,
    // which the empty `created` confirms.
    ASSERT_NE(GameEngine::Instance(), nullptr);
    EXPECT_TRUE(
        cap.Contains("GameEngine: cannot start the services without a build configuration"));
    EXPECT_TRUE(created.empty());
  }
}

TEST_F(GameEngineTest, UnreadableTemplateFileSaysSo) {
  GameEngineBuildSettings::ReplaceFileForTests("/nonexistent/build-settings.plist", "Linux");
  LogCapture cap;
  // The capture began after the path was set, so the message shows that the file is read at the
  // lookup and not when its path is given.
  EXPECT_EQ(GameEngine::buildConfiguration(), nullptr);
  EXPECT_TRUE(
      cap.Contains("GameEngineBuildSettings: cannot read /nonexistent/build-settings.plist"));
  EXPECT_TRUE(cap.Contains("Built with: 'Linux'"));
}

TEST_F(GameEngineTest, ScreenChangeRaisesTheEventOnceWithinATenthOfASecond) {
  GameEngine::Instance();
  int raised = 0;
  int id = GameEngine::screenPropertiesChanged.Subscribe([&] { ++raised; });
  // At 60 frames a second this is 0.2 s, long enough for a check of the screen to have run without
  // finding a change.
  app->StepFrames(12);
  EXPECT_EQ(raised, 0);

  // Portrait to landscape and back, the second one while the game is paused.
  Screen::Set(720, 1280, 96.0f, false);
  app->StepFrames(7);  // a little over 0.1 s
  EXPECT_EQ(raised, 1);
  // The stored orientation is already the new one after the event, so the same change is not
  // raised again in the 30 frames that follow.
  EXPECT_EQ(GameEngine::Instance()->prevScreenOrientation, GameEngine::kOrientationPortrait);
  app->StepFrames(30);
  EXPECT_EQ(raised, 1);

  // With the time scale at zero, scaled time stands still. The event still has to come, so the
  // interval must be measured in unscaled time.
  Time::setTimeScale(0.0f);
  Screen::Set(1280, 720, 96.0f, false);
  app->StepFrames(7);
  Time::setTimeScale(1.0f);
  EXPECT_EQ(raised, 2);

  // The handler refers to a local counter and has to be removed before the test ends. The next
  // size change shows that it is no longer called.
  GameEngine::screenPropertiesChanged.Unsubscribe(id);
  Screen::Set(800, 600, 96.0f, false);
  app->StepFrames(7);
  EXPECT_EQ(raised, 2);
}

// `now` chooses between ShowNow and Arm on Linux and Android. On Amazon neither may be called,
// though the counters are still reset.
TEST_F(GameEngineTest, RatePromptFollowsThePlatform) {
  struct Case {
    const char* configuration;
    bool now;
    int shown, armed;
  };
  for (const Case& c :
       {Case{"Linux", true, 1, 0}, Case{"Linux", false, 0, 1}, Case{"Android", true, 1, 0},
        Case{"Amazon", true, 0, 0}, Case{"Amazon", false, 0, 0}}) {
    SCOPED_TRACE(std::string(c.configuration) + (c.now ? " now" : " later"));
    ResetServices();
    GameEngineBuildSettings::ReplaceForTests(TestSettings(c.configuration));
    auto local = std::make_unique<Application>();
    GameEngine* engine = GameEngine::Instance();  // its start may reset the counters itself
    auto prompt = std::make_unique<MockReviewPrompt>();
    GameEngineReviewPrompt::Settings seen;
    ON_CALL(*prompt, ShowNow).WillByDefault(testing::SaveArg<0>(&seen));
    ON_CALL(*prompt, Arm).WillByDefault(testing::SaveArg<0>(&seen));
    // For Amazon both counts are 0, which makes any call a failure instead of leaving it
    // unchecked.
    EXPECT_CALL(*prompt, ShowNow).Times(c.shown);
    EXPECT_CALL(*prompt, Arm).Times(c.armed);
    EXPECT_CALL(*prompt, ResetCounters).Times(1);
    // Installed after the engine has started, or a reset during the start would be added to the
    // single one expected here.
    GameEngine::SetReviewPrompt(std::move(prompt));
    engine->AskToRateApp(c.now);
    GameEngine::ResetAskToRateApp();
    // Where no call is expected, `seen` is never filled, so its contents are compared only in the
    // other cases.
    if (c.shown + c.armed) {
      EXPECT_EQ(seen.title, "Please support us and rate this game!");
      EXPECT_EQ(
          seen.message,
          "If you like this game please rate it 5 stars to keep free updates coming, thanks!");
      EXPECT_EQ(seen.launchesUntilPrompt, 2);
      EXPECT_EQ(seen.hoursUntilFirstPrompt, 1);
      EXPECT_EQ(seen.hoursBetweenPrompts, 5);
      EXPECT_FALSE(seen.secondStoreVariant);
    }
    GameEngine::SetReviewPrompt(nullptr);  // checks the mock now
  }
}

// No mock is set here, so the request reaches the desktop prompt, whose only visible result is the
// log line.
TEST_F(GameEngineTest, DesktopPromptOnlyLogs) {
  LogCapture cap;
  GameEngine::Instance()->AskToRateApp(true);
  EXPECT_TRUE(cap.Contains("GameEngineDesktopReviewPrompt: rate request now"));
}

// The remote configuration check runs on return, not on going to the background. Returning needs
// both focus and a window that is not minimised: focus comes back first here, so the check waits
// for the second event and runs once.
TEST_F(GameEngineTest, BackgroundReturnAndQuit) {
  std::vector<std::string> reasons;
  GameEngine::SetRemoteConfigurationCheck([&](std::string_view r) { reasons.emplace_back(r); });
  GameEngine::Instance();
  FakeInput::Create();

  app->SendFocus(false);
  app->SendMinimized(true);
  EXPECT_TRUE(reasons.empty());
  app->SendFocus(true);
  EXPECT_TRUE(reasons.empty());  // still minimised
  app->SendMinimized(false);
  EXPECT_THAT(reasons, ElementsAre("App Resume"));

  app->SendQuitEvent();
  app->Run(true);
  EXPECT_TRUE(GameEngine::isQuitting);
  EXPECT_FALSE(GameEngine::quitting());  // its own quit step replaces the base's
  EXPECT_TRUE(FakeInput::quitting());
  // The engine can still be reached while quitting, unlike a service whose base has marked it as
  // quitting and whose object is gone.
  EXPECT_NE(GameEngine::Instance(), nullptr);
}

TEST_F(GameEngineTest, AffiliateLinkIsLoggedAndUnchanged) {
  LogCapture cap;
  EXPECT_EQ(GameEngine::Instance()->MakeAffiliateLink("https://example.org/x?a=1"),
            "https://example.org/x?a=1");
  EXPECT_TRUE(cap.Contains("GameEngine: Affiliate link 'https://example.org/x?a=1'"));
  GameEngine::Instance()->location = "MenuMain";
  EXPECT_EQ(GameEngine::Instance()->location, "MenuMain");
}

struct TestConfigService : GameEngineConfiguration<TestConfigService> {};

TEST_F(GameEngineTest, ConfigurationServiceLogsItsLookup) {
  TestConfigService::ResetForTests();
  {
    // The inner scope ends this capture before the second one starts, so the messages of the two
    // lookups stay apart.
    LogCapture cap;
    TestConfigService* s = TestConfigService::Instance();
    ASSERT_TRUE(s->buildConfiguration);
    EXPECT_EQ(s->buildConfiguration->configurationName, "Linux");
    EXPECT_TRUE(cap.Contains("GameEngineConfiguration: Active build configuration: Linux"));
  }
  // The service holds its configuration in a member, so it has to be made again for the changed
  // active name to be looked up.
  TestConfigService::ResetForTests();
  GameEngineBuildSettings::ReplaceForTests(TestSettings("Gone"));
  auto local = std::make_unique<Application>();
  LogCapture cap;
  // The service exists even when the lookup fails, so users must test buildConfiguration before
  // reading through it.
  EXPECT_FALSE(TestConfigService::Instance()->buildConfiguration);
  EXPECT_TRUE(
      cap.Contains("GameEngineConfiguration: Build error. No configuration active or missing. "
                   "Built with: 'Gone'"));
}
}  // namespace
