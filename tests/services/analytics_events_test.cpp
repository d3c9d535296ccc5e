/*
 * Checks what an analytics event leaves behind: the echo in the log and one JSON line in the
 * events file. The tests send events through the GameEngineAnalytics instance, then read the file
 * back with Lines and the log through a LogCapture. Beyond the plain format they cover editor
 * mode, escaping and masking of the storage key, rotation, an unwritable folder and the events of
 * an engine start. Tests that need another file or a fresh engine drop the fixture's application
 * first and start it again after the change.
 */
#include <regex>

#include "analytics_test_support.h"
#include "services/GameEngineAnalyticsServices.h"

namespace {
// The line without its time stamp, which the clock decides.
std::string WithoutTime(const std::string& line) {
  // Cuts the leading time field and puts the brace back, so {"time":"T","name":"Quality"} becomes
  // {"name":"Quality"}. A line that doesn't begin with a time field comes back unchanged.
  return std::regex_replace(line, std::regex(R"(^\{"time":"[^"]+",)"), "{");
}

// Searching backwards from position 0 can match only at the start, so a line that merely mentions
// the prefix further on is left out.
std::vector<std::string> AnalyticsLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& l : log.lines())
    if (l.text.rfind("GameEngineAnalytics: ", 0) == 0) out.push_back(l.text);
  return out;
}
}  // namespace

using AnalyticsEvents = AnalyticsServicesTest;

// Sends one event per overload and optional part, and compares both outputs in full. Absent
// action, label and value are written as null, and absent data as an empty object, so a line has
// the same fields in whichever form it was sent.
TEST_F(AnalyticsEvents, EveryFormIsEchoedAndWrittenAsOneJsonLine) {
  using Data = GameEngineAnalytics::EventData;
  // echo holds the expected log lines in order, and line the expected JSON without its time field.
  struct Case {
    std::function<void(GameEngineAnalytics&)> send;
    std::vector<std::string> echo;
    std::string line;
  };
  // The lambdas below capture this by reference, so it has to outlive the table.
  const Data d{{"Type", "League"}};
  const std::vector<Case> cases = {
      {[](auto& a) { a.LogEvent("Moregames Click"); },
       {"GameEngineAnalytics: Moregames Click"},
       R"({"name":"Moregames Click","data":{},"action":null,"label":null,"value":null})"},
      {[&](auto& a) {
         a.LogEvent("Quality", Data{{"AvgFPS", "55 FPS"}, {"Quality", "Quality 2"}});
       },
       {"GameEngineAnalytics: Quality",
        "GameEngineAnalytics: Data  : {AvgFPS=55 FPS, Quality=Quality 2}"},
       R"({"name":"Quality","data":{"AvgFPS":"55 FPS","Quality":"Quality 2"},"action":null,"label":null,"value":null})"},
      {[&](auto& a) { a.LogEvent("Game Play", d, "Play"); },
       {"GameEngineAnalytics: Game Play", "GameEngineAnalytics: Data  : {Type=League}",
        "GameEngineAnalytics: Action: Play"},
       R"({"name":"Game Play","data":{"Type":"League"},"action":"Play","label":null,"value":null})"},
      {[&](auto& a) { a.LogEvent("Game Play", d, "Play", "League"); },
       {"GameEngineAnalytics: Game Play", "GameEngineAnalytics: Data  : {Type=League}",
        "GameEngineAnalytics: Action: Play", "GameEngineAnalytics: Label : League"},
       R"({"name":"Game Play","data":{"Type":"League"},"action":"Play","label":"League","value":null})"},
      {[&](auto& a) { a.LogEvent("Score", {}, "Goal", -3); },
       {"GameEngineAnalytics: Score", "GameEngineAnalytics: Data  : {}",
        "GameEngineAnalytics: Action: Goal", "GameEngineAnalytics: Value : -3"},
       R"({"name":"Score","data":{},"action":"Goal","label":null,"value":-3})"},
      {[&](auto& a) { a.LogEvent("Score", d, "Goal", "Left", 7); },
       {"GameEngineAnalytics: Score", "GameEngineAnalytics: Data  : {Type=League}",
        "GameEngineAnalytics: Action: Goal", "GameEngineAnalytics: Label : Left",
        "GameEngineAnalytics: Value : 7"},
       R"({"name":"Score","data":{"Type":"League"},"action":"Goal","label":"Left","value":7})"},
  };
  GameEngineDebugSupport::Instance()->debugAnalytics = true;
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(analytics->tracker(), nullptr);  // no collector in this configuration
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A new capture for each case keeps the echo of earlier cases out of the comparison.
    LogCapture log;
    cases[i].send(*analytics);
    EXPECT_EQ(AnalyticsLines(log), cases[i].echo) << "case " << i;
    const auto lines = Lines(EventsFile());
    // The file keeps growing through the loop, so after case i it holds i + 1 lines and the newest
    // is lines[i]. Stopping here on a mismatch also protects that index.
    ASSERT_EQ(lines.size(), i + 1);
    // The stamp's shape is checked on its own, since WithoutTime removes it before the exact
    // comparison.
    EXPECT_TRUE(std::regex_search(lines[i], std::regex(R"(^\{"time":"\d{4}-\d\d-\d\dT[^"]+Z",)")))
        << lines[i];
    EXPECT_EQ(WithoutTime(lines[i]), cases[i].line) << "case " << i;
  }
}

// In editor mode an event is logged but the events file isn't even created until sending is
// allowed. The single line found afterwards also shows that the earlier event was dropped, not
// held back and written later.
TEST_F(AnalyticsEvents, EditorModeLogsButSendsOnlyWhenAllowed) {
  SetEditorMode(true, true);
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  LogCapture log;
  analytics->LogEvent("Newsfeed Show");
  EXPECT_TRUE(log.Contains("GameEngineAnalytics: Newsfeed Show"));
  EXPECT_FALSE(std::filesystem::exists(EventsFile()));

  GameEngineDebugSupport::Instance()->sendAnalyticsInEditorMode = true;
  analytics->LogEvent("Newsfeed Close");
  const auto lines = Lines(EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Newsfeed Close\""), std::string::npos);
}

TEST_F(AnalyticsEvents, TextIsEscapedAndKeyTextsNeverLeave) {
  GameEngineDebugSupport::Instance()->debugAnalytics = true;
  LogCapture log;
  GameEngineAnalytics::Instance()->LogEvent(
      "Appconfig Failed",
      {{"Reason", "bad \"key\" " + kAnalyticsTestStorageKey + "\n\x01\xff end"}});
  const auto lines = Lines(EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("Reason":"bad \"key\" ***\n\u0001\ufffd end")"), std::string::npos)
      << lines[0];
  // The echo goes through the log, a second way out for the key, so that is searched too.
  for (const auto& l : log.lines())
    EXPECT_EQ(l.text.find(kAnalyticsTestStorageKey), std::string::npos);
}

TEST_F(AnalyticsEvents, FileRotatesAtItsLimitKeepingWholeLines) {
  const auto file = dataDir / "rot" / "events.jsonl";
  // The running instance is dropped before the file and its limit of 400 bytes are set, so the one
  // made after StartApp begins with them.
  app.reset();
  GameEngineAnalytics::ResetForTests();
  GameEngineAnalytics::SetEventFileForTests(file, 400);
  StartApp();
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  for (int i = 0; i < 30; ++i) analytics->LogEvent("Event " + std::to_string(i));
  const auto rotated = dataDir / "rot" / "events.1.jsonl";
  ASSERT_TRUE(std::filesystem::exists(rotated));
  // Both files must respect the limit, and a line cut in two by the rotation would lack its
  // opening or closing brace.
  for (const auto& f : {file, rotated}) {
    EXPECT_LE(std::filesystem::file_size(f), 400u);
    for (const auto& line : Lines(f))
      EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
  }
  // The newest event ends the live file; the rotated one continues right before it.
  const auto live = Lines(file);
  const auto old = Lines(rotated);
  ASSERT_FALSE(live.empty());
  EXPECT_NE(live.back().find("\"Event 29\""), std::string::npos);
  // Derives the first event in the live file from its line count. With 4 lines it holds events 26
  // to 29, so the rotated file must end with event 25. The closing quote in the search keeps
  // "Event 2" from matching "Event 25".
  const int firstLive = 30 - static_cast<int>(live.size());
  EXPECT_NE(old.back().find("\"Event " + std::to_string(firstLive - 1) + "\""), std::string::npos);
}

TEST_F(AnalyticsEvents, UnwritableFileIsReportedOnce) {
  // A regular file takes the name of the folder, so events.jsonl cannot be created below it. The
  // temporary stream is closed at the end of this statement, before the first event.
  std::ofstream(dataDir / "analytics") << "a file where the folder should be";
  GameEngineAnalytics* analytics = GameEngineAnalytics::Instance();
  LogCapture log;
  analytics->LogEvent("Interstitial Show");
  analytics->LogEvent("Interstitial Clicked");
  EXPECT_EQ(log.Count("GameEngineAnalyticsEventFile: cannot write"), 1);
}

TEST_F(AnalyticsEvents, EngineStartCreatesTheServicesAndLogsAppStartFirst) {
  // The fixture has already started an application, so this one is removed and the services reset
  // to observe a start from the beginning.
  app.reset();
  ResetServices();
  UseConfiguration(AnalyticsTestConfiguration());
  StartApp();
  // Registration comes before the first call of GameEngine::Instance, because creating the engine
  // is what must bring up both services and log the start event.
  RegisterAnalyticsServices();
  ASSERT_NE(GameEngine::Instance(), nullptr);
  EXPECT_TRUE(GameEngineAnalytics::Instantiated());
  EXPECT_TRUE(GameEngineGameCenter::Instantiated());
  // The remote services report through the hook.
  LogAnalyticsEvent("Appconfig Download", {{"Reason", "App Start"}});
  const auto lines = Lines(EventsFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      WithoutTime(lines[0]),
      R"({"name":"App Start","data":{"Version":"2.5.1"},"action":null,"label":null,"value":null})");
  EXPECT_NE(lines[1].find(R"("name":"Appconfig Download","data":{"Reason":"App Start"})"),
            std::string::npos);
}
