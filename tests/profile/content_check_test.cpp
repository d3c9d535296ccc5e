// The content rules: the shipped content passes them and has what the game
// promises; each rule and each kind of file fault is reported by file,
// record and rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "profile/ContentCheck.h"
#include "profile/ContentLoader.h"

namespace fs = std::filesystem;

namespace {
const fs::path kShipped = fs::path(BRASQUELL_SOURCE_DIR) / "data" / "content";
const fs::path kFixtures = fs::path(BRASQUELL_TEST_FIXTURES) / "content";

std::string Joined(const std::vector<ContentIssue>& issues) {
  std::string s;
  for (const auto& i : issues) s += i.text() + "\n";
  return s;
}

// Loads the shipped content anew on each call, so a caller may damage its copy without affecting
// another case. A failed load gives null and a non-fatal failure listing the issues, so callers
// assert on the pointer before using it.
std::unique_ptr<GameContent> Shipped() {
  std::vector<ContentIssue> issues;
  auto c = ContentLoader::Load(kShipped, issues);
  EXPECT_TRUE(c) << Joined(issues);
  return c;
}

// Looks a competition up by asset name. The fatal ASSERT macros cannot be used in a function that
// returns a value, so a miss is only recorded and null comes back, which the caller has to test.
SeasonDefinition* Season(GameContent& c, const char* asset) {
  SeasonDefinition* s = c.FindSeason(asset);
  EXPECT_NE(s, nullptr) << asset;
  return s;
}

// A copy of a fixture folder that a case may damage.
class TempDir {
 public:
  // The path is built from the process id and a counter, for instance bq_content_4711_0 and then
  // bq_content_4711_1, which keeps parallel test processes and the cases of one process apart. A
  // folder left by an earlier process with the same id is removed first, because the copy fails on
  // files that already exist.
  explicit TempDir(const fs::path& from) {
    static int n = 0;
    path_ = fs::temp_directory_path() /
            ("bq_content_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::remove_all(path_);
    fs::copy(from, path_, fs::copy_options::recursive);
  }
  // Also runs when an ASSERT leaves the test early. Keep the object a plain local: a copy of it
  // would remove the folder while the first is still in use.
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Replaces the first occurrence of `from` in a file; false when absent.
  bool Replace(const char* file, const std::string& from, const std::string& to) {
    std::ifstream in(path_ / file);
    std::stringstream ss;
    ss << in.rdbuf();
    // The file is handled as one string, not line by line, because some patterns span a line
    // break.
    std::string text = ss.str();
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of this statement, so the new text is written out
    // before the checker opens the file.
    std::ofstream(path_ / file, std::ios::trunc) << text;
    return true;
  }

 private:
  fs::path path_;
};
}  // namespace

TEST(ContentCheck, ShippedContentIsValid) {
  std::ostringstream out;
  EXPECT_TRUE(ContentCheck::CheckFolder(kShipped, out)) << out.str();
  EXPECT_NE(out.str().find("is valid"), std::string::npos);
}

TEST(ContentCheck, ShippedContentHasWhatTheGamePromises) {
  auto c = Shipped();
  ASSERT_TRUE(c);

  const SeasonDefinition* em = Season(*c, "SeasonEM");
  ASSERT_TRUE(em);
  // 24 teams make 6 groups of 4. Within a group each team meets the other three once, hence 3
  // rounds, and 16 teams go on to knock-out ties of a single match.
  EXPECT_EQ(em->teams.size(), 24u);
  EXPECT_EQ(em->groupPhase.groupPhaseTeams.size(), 24u);
  EXPECT_EQ(em->rounds, 3);
  EXPECT_EQ(em->KoTeams, 16);
  EXPECT_EQ(em->KoBestof, 1);

  const SeasonDefinition* nations = Season(*c, "Seasonnationalteam");
  ASSERT_TRUE(nations);
  EXPECT_TRUE(nations->isQuickGameEligible);
  EXPECT_GE(nations->teams.size(), 40u);

  int fullLeagues = 0, leagueWithKo = 0, pureCups = 0, womensCups = 0;
  for (const auto& s : c->seasons) {
    const int n = static_cast<int>(s->teams.size());
    // In a full league every pair meets twice, which takes 2 * (n - 1) rounds: 30 for 16 teams, 38
    // for 20. A variant with the same teams but fewer rounds fails this test and does not inflate
    // the count.
    if (s->isLeague && n >= 16 && n <= 20 && s->rounds == 2 * (n - 1)) {
      ++fullLeagues;
      if (s->KoTeams == 8 && s->KoBestof == 3) ++leagueWithKo;
    }
    // A pure cup has no league rounds, only a knock-out of 16 with one match per tie. A women's
    // cup is counted among these, so it adds to both totals.
    if (s->rounds == 0 && s->KoTeams == 16 && s->KoBestof == 1) {
      ++pureCups;
      if (n == 16 && std::all_of(s->teams.begin(), s->teams.end(),
                                 [](const TeamDefinition* t) { return t->isWoman; }))
        ++womensCups;
    }
    // Club competitions hold clubs only, and women play women.
    for (const TeamDefinition* t : s->teams) EXPECT_EQ(t->isWoman, s->teams.front()->isWoman);
  }
  EXPECT_GE(fullLeagues, 4);
  EXPECT_GE(leagueWithKo, 1);
  EXPECT_GE(pureCups, 2);
  EXPECT_EQ(womensCups, 1);

  // Short and medium variants: the same teams, fewer rounds.
  const SeasonDefinition* full = Season(*c, "SeasonCoastlineLeague");
  for (const char* variant : {"SeasonCoastlineLeagueShort", "SeasonCoastlineLeagueMedium"}) {
    const SeasonDefinition* v = Season(*c, variant);
    ASSERT_TRUE(v && full);
    // `teams` holds pointers, so this compares identity and order: a variant must list the very
    // same team records in the same sequence.
    EXPECT_EQ(v->teams, full->teams);
    EXPECT_LT(v->rounds, full->rounds);
  }

  // Strong and weak teams differ, and every team has a drawn logo.
  int minWin = 100, maxWin = 0;
  for (const auto& t : c->teams) {
    minWin = std::min(minWin, t->winFactor);
    maxWin = std::max(maxWin, t->winFactor);
    EXPECT_FALSE(t->logo.initials.empty()) << t->assetName;
  }
  EXPECT_GE(maxWin - minWin, 40);

  std::set<GameMode> modes;
  bool party = false;
  for (const auto& g : c->gameModes) {
    // The set counts distinct modes, so a party entry and an ordinary quick game together add only
    // one towards the seven.
    modes.insert(g->gameMode);
    party = party || (g->partyMode && g->gameMode == GameMode::QuickGame);
  }
  EXPECT_EQ(modes.size(), 7u);
  EXPECT_TRUE(party);
  EXPECT_EQ(c->partyPlayers.size(), 4u);
}

TEST(ContentCheck, EveryRuleIsReportedWithFileAndRecord) {
  // `damage` changes content already loaded, so the rules are tested without the file reader;
  // `expected` is a fragment of the issue it must cause.
  struct Case {
    const char* rule;
    std::function<void(GameContent&)> damage;
    const char* expected;
  };
  // Picking records by index ties the cases to the order of the shipped files: teams[0] must be
  // NationGermany with number 1. In "duplicate number" teams[2] takes that 1, and the report names
  // NationSpain as the offender and NationGermany as the holder. Limits are tried just outside,
  // such as 0 and 999 for team numbers. KoBestof 101 is odd, so it is the upper bound that must
  // reject it.
  const Case cases[] = {
      {"team number 0", [](GameContent& c) { c.teams[0]->no = 0; },
       "teams.plist: team 'NationGermany': team number 0 outside 1-998"},
      {"team number 999", [](GameContent& c) { c.teams[1]->no = 999; },
       "team 'NationFrance': team number 999 outside 1-998"},
      {"duplicate number", [](GameContent& c) { c.teams[2]->no = c.teams[0]->no; },
       "team 'NationSpain': team number 1 also used by 'NationGermany'"},
      {"duplicate team asset",
       [](GameContent& c) { c.teams[3]->assetName = c.teams[0]->assetName; },
       "team 'NationGermany': asset name used by another team"},
      {"colour above 1", [](GameContent& c) { c.teams[0]->colPants2.g = 1.5f; },
       "team 'NationGermany': colPants2 has a channel outside 0-1"},
      {"colour below 0", [](GameContent& c) { c.teams[0]->logo.colorText.r = -0.1f; },
       "team 'NationGermany': logo colorText has a channel outside 0-1"},
      {"clashing kits", [](GameContent& c) { c.teams[0]->colShirt2 = c.teams[0]->colShirt1; },
       "team 'NationGermany': the two kits' shirts clash"},
      {"fewer teams than KoTeams",
       [](GameContent& c) { c.FindSeason("SeasonFoundersCup")->teams.resize(15); },
       "seasons.plist: competition 'SeasonFoundersCup': 15 teams, fewer than KoTeams 16"},
      {"KoTeams 4", [](GameContent& c) { c.FindSeason("SeasonHighlandDivision")->KoTeams = 4; },
       "competition 'SeasonHighlandDivision': KoTeams must be 0, 8 or 16, not 4"},
      {"KoBestof even", [](GameContent& c) { c.FindSeason("SeasonSunvaleLeague")->KoBestof = 2; },
       "competition 'SeasonSunvaleLeague': KoBestof must be odd and from 1 to 99, not 2"},
      {"KoBestof 0", [](GameContent& c) { c.FindSeason("SeasonSunvaleLeague")->KoBestof = 0; },
       "KoBestof must be odd and from 1 to 99, not 0"},
      {"KoBestof 101", [](GameContent& c) { c.FindSeason("SeasonFoundersCup")->KoBestof = 101; },
       "competition 'SeasonFoundersCup': KoBestof must be odd and from 1 to 99, not 101"},
      {"KoBestof 2^31-1",
       [](GameContent& c) { c.FindSeason("SeasonSunvaleLeague")->KoBestof = 2147483647; },
       "KoBestof must be odd and from 1 to 99, not 2147483647"},
      {"rounds negative",
       [](GameContent& c) { c.FindSeason("SeasonHighlandDivision")->rounds = -1; },
       "competition 'SeasonHighlandDivision': rounds must be from 0 to 999, not -1"},
      {"rounds 1000", [](GameContent& c) { c.FindSeason("SeasonHighlandDivision")->rounds = 1000; },
       "rounds must be from 0 to 999, not 1000"},
      {"rounds 2^31-1",
       [](GameContent& c) { c.FindSeason("SeasonRiverlandsLeague")->rounds = 2147483647; },
       "competition 'SeasonRiverlandsLeague': rounds must be from 0 to 999, not 2147483647"},
      {"duplicate competition asset", [](GameContent& c) { c.seasons[3]->assetName = "SeasonEM"; },
       "asset name used by another competition"},
      {"duplicate seasonName",
       [](GameContent& c) { c.seasons[3]->seasonName = c.seasons[2]->seasonName; },
       "seasonName 'Coastline League' used by another competition"},
      {"slash in seasonName", [](GameContent& c) { c.seasons[2]->seasonName = "North/South"; },
       "seasonName must be non-empty and without '/'"},
      {"championship with 5 groups",
       [](GameContent& c) { c.FindSeason("SeasonEM")->groupPhase.groups = 5; },
       "competition 'SeasonEM': the championship needs 6 groups, not 5"},
      {"championship groups of 3",
       [](GameContent& c) { c.FindSeason("SeasonEM")->groupPhase.teamsPerGroup = 3; },
       "the championship needs 4 teams per group, not 3"},
      {"championship missing a group team",
       [](GameContent& c) { c.FindSeason("SeasonEM")->groupPhase.groupPhaseTeams.pop_back(); },
       "the championship's groups hold 23 teams, not 24"},
      {"championship with 4 rounds", [](GameContent& c) { c.FindSeason("SeasonEM")->rounds = 4; },
       "the championship has at most 3 rounds"},
      {"championship with 8 in the knock-out",
       [](GameContent& c) { c.FindSeason("SeasonEM")->KoTeams = 8; },
       "the championship's knock-out phase needs 16 teams"},
      {"group team outside the competition",
       [](GameContent& c) {
         // NationBrazil exists but does not play in SeasonEM. Overwriting a slot keeps the count
         // at 24, so the rule on the number of group teams stays satisfied and membership is what
         // fails.
         c.FindSeason("SeasonEM")->groupPhase.groupPhaseTeams[0] = c.FindTeam("NationBrazil");
       },
       "group team 'NationBrazil' is not in teams"},
      {"team listed twice",
       [](GameContent& c) {
         // Must be a reference, as changing a copy of the vector would leave the content intact.
         // Overwriting the second team keeps the size, so the fault is the repetition and not a
         // shortage.
         auto& t = c.FindSeason("SeasonHighlandDivision")->teams;
         t[1] = t[0];
       },
       "competition 'SeasonHighlandDivision': team 'ClubGlenhallowFC' listed twice"},
      {"missing entry word",
       [](GameContent& c) {
         for (auto& g : c.gameModes)
           if (g->assetName == "GameModeShootout") g->assetName = "GameModePenalties";
       },
       "gamemodes.plist: no entry whose asset name contains 'Shootout'"},
      {"shared storage prefix",
       [](GameContent& c) { c.gameModes[1]->gameSettingsStorageKeyPrefix = "QuickGame"; },
       "entry 'GameModeTutorial': gameSettingsStorageKeyPrefix 'QuickGame' used by another entry"},
      {"rating above 100", [](GameContent& c) { c.teams[0]->offense = 101; },
       "team 'NationGermany': offense 101 outside 0-100"},
      {"negative winFactor", [](GameContent& c) { c.teams[0]->winFactor = -1; },
       "team 'NationGermany': winFactor is negative"},
      {"logo shape unknown", [](GameContent& c) { c.teams[0]->logo.shape = "blob"; },
       "team 'NationGermany': logo shape 'blob' is not one the game draws"},
      {"trophy shape unknown",
       [](GameContent& c) { c.FindSeason("SeasonEM")->trophyTexture.shape = "bowl"; },
       "competition 'SeasonEM': trophy shape 'bowl' is not one the game draws"},
      {"empty filter",
       [](GameContent& c) {
         // An entry may have no filter at all, hence the test; the case is about a filter that
         // exists but lists nothing.
         for (auto& g : c.gameModes)
           if (g->filterSeasons) g->filterSeasons->clear();
       },
       "entry 'GameModeSeasonLeagues': filterSeasons is empty"},
      {"party index 4", [](GameContent& c) { c.partyPlayers[3]->index = 4; },
       "party.plist: participant #4: index 4 outside 0-3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rule);
    // Damage is never undone, so each case needs fresh content. In a shared copy the issues of
    // earlier cases would pile up and could satisfy a later search.
    auto c = Shipped();
    ASSERT_TRUE(c);
    k.damage(*c);
    std::vector<ContentIssue> issues;
    EXPECT_FALSE(ContentCheck::Check(*c, issues));
    // One change may break several rules, so the case asks only that its own issue is among those
    // reported.
    EXPECT_NE(Joined(issues).find(k.expected), std::string::npos) << Joined(issues);
  }
}

TEST(ContentCheck, FileFaultsNameTheFileAndKey) {
  // Here the fault is put into the file's text, so the parser and the loader meet it. An empty
  // `to` deletes the matched text.
  struct Case {
    const char* what;
    const char* file;
    std::string from, to;  // an edit of the minimal fixture; empty `from`: remove the file
    const char* expected;
  };
  const Case cases[] = {
      {"missing file", "party.plist", "", "", "party.plist: file missing in"},
      {"truncated document", "teams.plist", "</array>", "",
       "teams.plist: not a readable property list"},
      {"wrong root", "party.plist", "<plist version=\"1.0\">\n<dict>",
       "<plist version=\"1.0\">\n<array>", "party.plist: not a readable property list"},
      {"list key missing", "gamemodes.plist", "<key>GameModes</key>", "<key>Modes</key>",
       "gamemodes.plist: key 'GameModes' missing or not an array"},
      {"number as text", "teams.plist", "<key>no</key><integer>2</integer>",
       "<key>no</key><string>2</string>", "team 'TeamBravo': key 'no' must be an integer"},
      {"number that does not parse", "teams.plist", "<integer>2</integer>", "<integer>2x</integer>",
       "not a 32-bit integer: '2x' (at key 'no')"},
      {"missing key", "teams.plist", "<key>nameShort</key><string>Charlie</string>", "",
       "team 'TeamCharlie': key 'nameShort' missing"},
      {"misspelt key", "seasons.plist", "<key>KoTeams</key>", "<key>KOTeams</key>",
       "competition 'SeasonMini': unknown key 'KOTeams'"},
      {"short colour", "teams.plist",
       "<real>0.9</real><real>0.1</real><real>0.1</real><real>1</real>", "<real>0.9</real>",
       "team 'TeamAlpha': key 'colShirt1' must be an array of 3 or 4 numbers"},
      {"unknown team", "seasons.plist", "<string>TeamCharlie</string>",
       "<string>TeamDelta</string>",
       "competition 'SeasonMini': key 'teams' names team 'TeamDelta', which does not exist"},
      {"unknown competition in a filter", "gamemodes.plist", "<string>SeasonMini</string>",
       "<string>SeasonMaxi</string>",
       "entry 'GameModeSeason': key 'filterSeasons' names competition 'SeasonMaxi'"},
      {"unknown game mode", "gamemodes.plist", "<string>Shootout</string><key>game",
       "<string>Penalties</string><key>game",
       "entry 'GameModeShootout': key 'gameMode' names no game mode: 'Penalties'"},
      {"key repeated in a record", "teams.plist", "<key>no</key><integer>2</integer>",
       "<key>no</key><integer>2</integer><key>NO</key><integer>7</integer>",
       "teams.plist: key 'NO' appears twice in one dict (line 11)"},
      {"list key repeated", "seasons.plist", "</array>\n</dict>",
       "</array>\n<key>Seasons</key><array/>\n</dict>",
       "seasons.plist: key 'Seasons' appears twice in one dict (line 11)"},
      {"record not a dict", "party.plist", "<dict><key>index</key><integer>1</integer></dict>",
       "<string>P2</string>", "party.plist: participant #2: is not a dict"},
  };
  {
    // The untouched fixture has to pass first, or a case could be rejected for a fault of the
    // fixture and not for its edit.
    std::ostringstream out;
    ASSERT_TRUE(ContentCheck::CheckFolder(kFixtures / "minimal", out)) << out.str();
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new copy for each case keeps edits from adding up and leaves the fixture in the source
    // tree as it is.
    TempDir dir(kFixtures / "minimal");
    // An empty `from` must not reach Replace: it would be found at position 0 and reported as
    // replaced, with the file unchanged.
    if (k.from.empty())
      fs::remove(dir.path() / k.file);
    else
      ASSERT_TRUE(dir.Replace(k.file, k.from, k.to));
    std::ostringstream out;
    EXPECT_FALSE(ContentCheck::CheckFolder(dir.path(), out));
    EXPECT_NE(out.str().find(k.expected), std::string::npos) << out.str();
    // A file that cannot be read is one problem, not a flood of broken references.
    if (k.from.empty() || k.to.empty() || std::string(k.what) == "number that does not parse") {
      // For example, TeamCharlie without its nameShort is reported for the missing key, but the
      // competition that lists it must not also be told that the team does not exist. The same
      // goes for all the teams named when teams.plist cannot be parsed.
      EXPECT_EQ(out.str().find("which does not exist"), std::string::npos) << out.str();
    }
  }
}
