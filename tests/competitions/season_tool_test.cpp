// The season tool on the shipped content and the real storage: its output
// formats, exit codes, and progress that survives a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "GameTestFixture.h"
#include "competitions/CompetitionServices.h"
#include "competitions/SeasonManager.h"
#include "competitions/SeasonManagerTool.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameServices.h"
#include "services/GameEngineGameCenter.h"
#include "storage/GameEngineStorage.h"

namespace {
// Calls the season tool's functions directly, in the test's own process, and catches what they
// print. The services live in static instances, so a new run of the program is imitated by
// dropping and creating them again.
class SeasonToolTest : public GameTestFixture {
 protected:
  SeasonToolTest() : GameTestFixture("bq_season_tool") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    Log::SetStderrLevel(LogLevel::Error);
    // A fixed collation keeps the name order independent of the machine's locale. It is set before
    // the services start because competitions are ordered by name on creation, and TeamOf takes
    // the first team of that order.
    SeasonManager::SetNameCollation("C");
    Restart();
  }
  // A new run of the program: services created again, the store read from its file.
  void Restart() {
    StartApp();
    GameServices::ConnectCompetitionServices();
  }
  // These instances would otherwise keep their state in memory, and a restart would then prove
  // nothing about what was stored.
  void ResetServices() override {
    GameTestFixture::ResetServices();
    PlayerProfile::ResetForTests();
    SeasonManager::ResetForTests();
    GameEngineGameCenter::ResetForTests();
    CompetitionServices::Reset();
  }

  // Both streams are emptied first, so out and err hold the text of the latest call only. A test
  // that needs an earlier output must copy it before playing again.
  int Play(SeasonManagerTool::PlayOptions o) {
    out.str("");
    err.str("");
    return SeasonManagerTool::Play(o, out, err);
  }
  // A team of the competition (the first of its list).
  int32_t TeamOf(const std::string& asset) {
    // A competition for which isEM() holds has its teams in the group phase, the others in the
    // plain team list. The list must not be empty, as front() needs an element; an unknown asset
    // gives -1.
    for (SeasonDefinition* s : PlayerProfile::Instance()->seasonDefinitions)
      if (s->assetName == asset)
        return (s->isEM() ? s->groupPhase.groupPhaseTeams : s->teams).front()->no;
    return -1;
  }

  std::ostringstream out, err;
};
}  // namespace

TEST_F(SeasonToolTest, CreationOrdersEveryCompetitionByNameAndBuildsItsTable) {
  // Called only for its effect: creating the manager orders the teams and builds the round tables
  // that the loop then reads through the profile.
  SeasonManager::Instance();
  for (const SeasonDefinition* s : PlayerProfile::Instance()->seasonDefinitions) {
    SCOPED_TRACE(s->assetName);
    // Asks that no team is less than the one before it, so equal names pass, and a list of one
    // team has nothing to compare.
    for (size_t i = 1; i < s->teams.size(); ++i)
      EXPECT_FALSE(SeasonManager::NameLess(s->teams[i]->nameTeam, s->teams[i - 1]->nameTeam));
    EXPECT_GE(s->roundTable.size(), s->teams.size());
  }
}

TEST_F(SeasonToolTest, FixturesPrintOneRoundPerLine) {
  std::ostringstream o, e;
  EXPECT_EQ(SeasonManagerTool::Fixtures(4, o, e), 0);
  // Each line is a round, each column a team, and each number the index of its opponent. In the
  // first round team 0 meets 3 and team 1 meets 2, so every pairing can be read from both sides.
  EXPECT_EQ(o.str(), "3 2 1 0\n2 3 0 1\n1 0 3 2\n");
  std::ostringstream o3;
  EXPECT_EQ(SeasonManagerTool::Fixtures(3, o3, e), 0);
  // With an odd number one team rests in each round and shows -1. Three teams therefore need three
  // rounds, in which teams 0, 1 and 2 rest in turn.
  EXPECT_EQ(o3.str(), "-1 2 1\n2 -1 0\n1 0 -1\n");
  EXPECT_EQ(SeasonManagerTool::Fixtures(0, o, e), 2);
}

TEST_F(SeasonToolTest, ListShowsEveryCompetitionsFormat) {
  std::ostringstream o, e;
  ASSERT_EQ(SeasonManagerTool::List(o, e), 0);
  const std::string text = o.str();
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // text begins with the header.
  EXPECT_EQ(text.rfind("asset\tname\tteams\trounds\tKoTeams\tKoBestof\n", 0), 0u);
  EXPECT_NE(text.find("\nSeasonEM\t"), std::string::npos);
  // Following the header, these columns are 24 teams, 3 rounds, 16 knock-out teams and a best-of
  // of 1.
  EXPECT_NE(text.find("\t24\t3\t16\t1\n"), std::string::npos);
  const auto lines = std::count(text.begin(), text.end(), '\n');
  // One line for each competition and one for the header. The cast gives both sides a signed type.
  EXPECT_EQ(lines, static_cast<long>(PlayerProfile::Instance()->seasonDefinitions.size()) + 1);
}

TEST_F(SeasonToolTest, BadRequestsGetOneLineAndAnExitCode) {
  // Code 1 is for a well-formed request that does not fit the content, such as an unknown cup or
  // team. Code 2 is for an argument that is itself malformed, and an empty results string counts
  // as such.
  struct Case {
    std::string asset;
    int32_t team;
    std::string results;
    int code;
    std::string message;
  };
  const int32_t emTeam = TeamOf("SeasonEM");
  // This number belongs to a real team, so it passes the check for unknown numbers and reaches the
  // one for taking part in the competition.
  const int32_t cupTeam = TeamOf("SeasonFoundersCup");
  const std::vector<Case> cases = {
      {"NoSuchCup", emTeam, "W", 1, "season: unknown competition 'NoSuchCup'"},
      {"SeasonEM", 999, "W", 1, "season: unknown team number 999"},
      {"SeasonEM", cupTeam, "W", 1, "does not play in SeasonEM"},
      {"SeasonEM", emTeam, "WXL", 2, "season: --results takes the letters W, D and L"},
      {"SeasonEM", emTeam, "", 2, "season: --results"},
  };
  for (const Case& c : cases) {
    SeasonManagerTool::PlayOptions o;
    o.asset = c.asset;
    o.team = c.team;
    o.results = c.results;
    EXPECT_EQ(Play(o), c.code) << c.message;
    const std::string e = err.str();
    EXPECT_NE(e.find(c.message), std::string::npos) << e;
    // The message ends with the only line break, so a count of one means exactly one line.
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1);
    EXPECT_TRUE(out.str().empty());
  }
  std::ostringstream o, e;
  EXPECT_EQ(SeasonManagerTool::Reset("NoSuchCup", o, e), 1);
}

TEST_F(SeasonToolTest, WinningEveryMatchWinsTheCupAndTheJsonSaysSo) {
  SeasonManagerTool::PlayOptions o;
  o.asset = "SeasonFoundersCup";
  o.team = TeamOf(o.asset);
  o.json = true;
  // The other teams' matches are simulated from random numbers, so a fixed seed keeps the run
  // repeatable.
  Random::InitState(5);
  ASSERT_EQ(Play(o), 0) << err.str();
  const std::string j = out.str();
  // The comma after a number is part of the text searched for; without it, rank 1 would also be
  // found in a rank of 10.
  for (const char* field :
       {"\"rank\":1,", "\"result\":\"CONGRATULATIONS ... YOU ARE THE WINNER\"",
        "\"qualified\":true", "\"finished\":true", "\"played\":4,", "\"table\":[{\"no\":",
        "\"bracket\":[{\"x\":0,\"y\":0,\"team1\":", "{\"x\":3,\"y\":0,\"team1\":"})
    EXPECT_NE(j.find(field), std::string::npos) << field << " in " << j;
  EXPECT_EQ(std::count(j.begin(), j.end(), '\n'), 1);
  // Fifteen series, each with its result text.
  size_t slots = 0;
  for (size_t p = j.find("\"scores\":"); p != std::string::npos; p = j.find("\"scores\":", p + 1))
    ++slots;
  // The bracket runs from x 0 to x 3, four rounds with 8 + 4 + 2 + 1 = 15 series. The winner plays
  // one match in each, which gives the 4 played above.
  EXPECT_EQ(slots, 15u);
  // Even a cup won through the tool leaves no recorded Game Center call.
  EXPECT_EQ(GameEngineGameCenter::Instance()->calls().size(), 0u);
}

TEST_F(SeasonToolTest, TextOutputShowsEachPhaseAndTheResult) {
  SeasonManagerTool::PlayOptions o;
  o.asset = "SeasonEM";
  o.team = TeamOf(o.asset);
  // Losing puts the user's team fourth in its group and out of the knock-out phase, yet the output
  // must still follow the other teams to the final.
  o.results = "L";
  Random::InitState(11);
  ASSERT_EQ(Play(o), 0) << err.str();
  const std::string t = out.str();
  EXPECT_NE(t.find("match 1 (round 1, away): "), std::string::npos) << t;
  EXPECT_NE(t.find("Group standings\n  GROUP 1\n"), std::string::npos);
  EXPECT_NE(t.find("  GROUP 6\n"), std::string::npos);
  EXPECT_NE(t.find("Knock-out phase\n  Round of 16\n"), std::string::npos);
  EXPECT_NE(t.find("  Final\n    (3,0) "), std::string::npos);
  EXPECT_NE(t.find("Result: SORRY, NOT QUALIFIED FOR KO ROUNDS\nPlace: 4\n"), std::string::npos)
      << t;
}

TEST_F(SeasonToolTest, ProgressPersistsAcrossRunsAndResetStartsAgain) {
  SeasonManagerTool::PlayOptions o;
  o.asset = "SeasonCoastlineLeagueShort";
  o.team = TeamOf(o.asset);
  o.matches = 2;
  o.json = true;
  Random::InitState(3);
  ASSERT_EQ(Play(o), 0) << err.str();
  // The round shown is the next one to play: two matches from round 1 lead to 3, and one more
  // after the restart leads to 4.
  EXPECT_NE(out.str().find("\"round\":3,"), std::string::npos) << out.str();

  // The services are made anew here, so a count that goes on from round 3 has to come from the
  // store's file.
  Restart();
  o.matches = 1;
  ASSERT_EQ(Play(o), 0) << err.str();
  EXPECT_NE(out.str().find("\"round\":4,"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"finished\":false"), std::string::npos);

  // Another team while it runs is refused; after a reset it may start.
  SeasonManagerTool::PlayOptions other = o;
  // TeamOf took the first team, so the last one is a different team as long as the list has more
  // than one, which the check after the loop confirms.
  for (SeasonDefinition* s : PlayerProfile::Instance()->seasonDefinitions)
    if (s->assetName == o.asset) other.team = s->teams.back()->no;
  ASSERT_NE(other.team, o.team);
  EXPECT_EQ(Play(other), 1);
  EXPECT_NE(err.str().find("is running with team"), std::string::npos);
  std::ostringstream ro, re;
  EXPECT_EQ(SeasonManagerTool::Reset(o.asset, ro, re), 0);
  EXPECT_EQ(ro.str(), "season: SeasonCoastlineLeagueShort reset\n");

  // Restarting after the reset shows that the reset itself was stored and not just applied in
  // memory.
  Restart();
  // The copied options still ask for one match. With no number set the season is played to its
  // end, six matches, leaving the round at 7.
  other.matches.reset();
  ASSERT_EQ(Play(other), 0) << err.str();
  EXPECT_NE(out.str().find("\"round\":7,"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"finished\":true"), std::string::npos);
  EXPECT_NE(out.str().find("\"rank\":1,"), std::string::npos);  // six wins
}

TEST_F(SeasonToolTest, SameSeedSameSeason) {
  SeasonManagerTool::PlayOptions o;
  o.asset = "SeasonSunvaleLeague";
  o.team = TeamOf(o.asset);
  o.results = "random";
  o.json = true;
  Random::InitState(21);
  ASSERT_EQ(Play(o), 0);
  // Kept as a copy because the next Play empties the stream.
  const std::string first = out.str();
  std::ostringstream ro, re;
  // The first season's progress is cleared so that the second run starts from the beginning. The
  // seed is set again only after this, directly before playing, as it was for the first run.
  SeasonManagerTool::Reset(o.asset, ro, re);
  Random::InitState(21);
  ASSERT_EQ(Play(o), 0);
  EXPECT_EQ(out.str(), first);
}
