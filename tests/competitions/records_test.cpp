// The definition records: alternative kits, group lookup, championship
// detection and the key texts of the competition logic's values.
#include <gtest/gtest.h>

#include <vector>

#include "competitions/SeasonManager.h"
#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"

namespace {
// The red of kRed is above the 0.7 threshold and kWhite is above 0.8, so they count as red and
// white; kGreen counts as neither. Changing these values can move a case to the other branch.
const glm::vec4 kRed{0.8f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kWhite{0.9f, 0.9f, 0.9f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.6f, 0.2f, 1.0f};
// From here on come expected results, compared exactly.
const glm::vec4 kPureRed{1, 0, 0, 1};
const glm::vec4 kPureBlue{0, 0, 1, 1};
const glm::vec4 kPureWhite{1, 1, 1, 1};
const glm::vec4 kDarkGrey{0.3f, 0.3f, 0.3f, 1};
}  // namespace

TEST(TeamDefinitionKits, AlternativeKitsFollowTheFirstTwoShirts) {
  struct Case {
    const char* what;
    glm::vec4 shirt1, shirt2;
    // Socks have no field because they share the shirt's colour. Pants are a darker shade given as
    // a literal: 0.75 for a full channel, but 0.2 for the 0.3 grey, which is not the same factor.
    glm::vec4 alt1Shirt, alt1Pants, alt2Shirt, alt2Pants;
  };
  // A team with red and white, in either order, gets blue and dark grey as alternatives, which
  // stay distinct from its own shirts. Without them it gets red and white.
  const std::vector<Case> cases = {
      {"red first, white second",
       kRed,
       kWhite,
       kPureBlue,
       {0, 0, 0.75f, 1},
       kDarkGrey,
       {0.2f, 0.2f, 0.2f, 1}},
      {"white first, red second",
       kWhite,
       kRed,
       kPureBlue,
       {0, 0, 0.75f, 1},
       kDarkGrey,
       {0.2f, 0.2f, 0.2f, 1}},
      {"neither red nor white",
       kGreen,
       kGreen,
       kPureRed,
       {0.75f, 0, 0, 1},
       kPureWhite,
       {0.75f, 0.75f, 0.75f, 1}},
      // Thresholds are strict: exactly 0.7 red or 0.8 white does not count.
      {"on the thresholds",
       {0.7f, 0.2f, 0.2f, 1},
       {0.8f, 0.9f, 0.9f, 1},
       kPureRed,
       {0.75f, 0, 0, 1},
       kPureWhite,
       {0.75f, 0.75f, 0.75f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamDefinition t;
    t.colShirt1 = c.shirt1;
    t.colShirt2 = c.shirt2;
    glm::vec4 pants, shirt, socks;
    // The results come back through the arguments in the order pants, shirt, socks. All three have
    // the same type, so a swapped pair would compile and show only in the colours.
    t.CalcAlternativeColor1(pants, shirt, socks);
    EXPECT_EQ(shirt, c.alt1Shirt);
    EXPECT_EQ(socks, c.alt1Shirt);
    EXPECT_EQ(pants, c.alt1Pants);
    t.CalcAlternativeColor2(pants, shirt, socks);
    EXPECT_EQ(shirt, c.alt2Shirt);
    EXPECT_EQ(socks, c.alt2Shirt);
    EXPECT_EQ(pants, c.alt2Pants);
  }
}

TEST(SeasonDefinitionRecord, GroupPhaseTeamBounds) {
  std::vector<TeamDefinition> teams(24);
  SeasonDefinition s;
  s.groupPhase.hasGroupPhase = true;
  s.groupPhase.groups = 6;
  s.groupPhase.teamsPerGroup = 4;
  // The season holds pointers into `teams`, so that vector must keep its size from here on:
  // growing could move the teams and leave the pointers dangling.
  for (auto& t : teams) s.groupPhase.groupPhaseTeams.push_back(&t);

  EXPECT_EQ(s.GetGroupPhaseTeam(0, 0), &teams[0]);
  // Teams lie group after group, so group 2, place 1 is index 2 * 4 + 1 = 9.
  EXPECT_EQ(s.GetGroupPhaseTeam(2, 1), &teams[9]);
  EXPECT_EQ(s.GetGroupPhaseTeam(5, 3), &teams[23]);
  // Group 5, place 3 was the last team (index 23); the next group and negative numbers give null
  // instead of reading outside the list.
  EXPECT_EQ(s.GetGroupPhaseTeam(6, 0), nullptr);
  EXPECT_EQ(s.GetGroupPhaseTeam(-1, 0), nullptr);
  EXPECT_EQ(s.GetGroupPhaseTeam(0, -1), nullptr);
  // A default season has no group phase and no teams, and the lookup must cope with that too.
  EXPECT_EQ(SeasonDefinition().GetGroupPhaseTeam(0, 0), nullptr);
}

TEST(SeasonDefinitionRecord, OnlyTheExactAssetNameIsTheChampionship) {
  SeasonDefinition s;
  // Six groups of four is a championship's shape, set here to show that the shape alone does not
  // count. Below it is cleared again, and the name alone is enough.
  s.groupPhase = {true, 6, 4, {}};
  // The near misses differ in letter case, by a suffix or by a leading space: the comparison is
  // exact and trims nothing.
  for (const char* name : {"seasonEM", "SeasonEM2", " SeasonEM", "", "SeasonEm"}) {
    s.assetName = name;
    EXPECT_FALSE(s.isEM()) << name;
  }
  s.assetName = "SeasonEM";
  s.groupPhase = {};
  EXPECT_TRUE(s.isEM());
}

TEST(GameModeNames, RoundTripAndRejectUnknown) {
  // Covers the modes from 0 to 6. A new mode would move this bound and the 7 used below as the
  // first unknown value.
  for (int i = 0; i <= 6; ++i) {
    const auto mode = static_cast<GameMode>(i);
    EXPECT_EQ(ParseGameMode(GameModeName(mode)), mode);
  }
  EXPECT_STREQ(GameModeName(GameMode::Space), "Space");
  // An unknown mode has an empty name, and parsing an empty name fails, so an invalid value cannot
  // come back as a mode.
  EXPECT_STREQ(GameModeName(static_cast<GameMode>(7)), "");
  EXPECT_FALSE(ParseGameMode("quickgame").has_value());
  EXPECT_FALSE(ParseGameMode("").has_value());
}

TEST(SeasonStorageKeys, KeyTextOfEveryScope) {
  using K = SeasonManager::StorageKey;
  SeasonDefinition season;
  season.assetName = "SeasonNorthLeague";
  TeamDefinition team;
  team.assetName = "ClubHarbourTown";
  GameModeDefinition mode;
  // Game modes enter the key through this prefix, whereas seasons and teams use their asset names.
  mode.gameSettingsStorageKeyPrefix = "Shootout";

  // Parts are joined by dots from the widest scope to the value's name. Values are stored under
  // these texts, so changing one would make what is already saved under it unreachable.
  EXPECT_EQ(SeasonManager::ValueKey(K::GamesWon), "GamesWon");
  EXPECT_EQ(SeasonManager::ValueKey(K::GameModeFingerShownNew), "GameModeFingerShownNew");
  EXPECT_EQ(SeasonManager::SeasonValueKey(season, K::SeasonRound), "SeasonNorthLeague.SeasonRound");
  EXPECT_EQ(SeasonManager::SeasonTeamValueKey(season, team, K::SeasonPoints),
            "SeasonNorthLeague.ClubHarbourTown.SeasonPoints");
  EXPECT_EQ(SeasonManager::GamemodeValueKey(mode, K::ProgressCompleted),
            "Shootout.ProgressCompleted");
  EXPECT_EQ(SeasonManager::GamemodeTeamValueKey(mode, team, K::Trophy3),
            "Shootout.ClubHarbourTown.Trophy3");
  EXPECT_STREQ(SeasonManager::StorageKeyName(K::SeasonLastFinishingKORound),
               "SeasonLastFinishingKORound");
  // 22 has no name, so the result is an empty text and not a null pointer.
  EXPECT_STREQ(SeasonManager::StorageKeyName(static_cast<K>(22)), "");
}
