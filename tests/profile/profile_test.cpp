// The profile's stored options and selections, kit colours and party ranks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "ProfileFixture.h"
#include "competitions/SeasonManager.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "profile/ContentCheck.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "storage/GameEngineStorage.h"

namespace {

using PlayerProfileTest = ProfileFixture;

// Two definitions made with the same prefix share their stored values, because the prefix, not the
// object or its asset name, forms the storage key.
GameModeDefinition Mode(const char* prefix) {
  GameModeDefinition m;
  m.assetName = std::string("GameMode") + prefix;
  m.gameSettingsStorageKeyPrefix = prefix;
  return m;
}

}  // namespace

TEST_F(PlayerProfileTest, BuiltFromTheShippedContent) {
  // Stops here if the content failed to load, since the checks below walk through its lists.
  ASSERT_TRUE(profile->contentLoaded());
  EXPECT_GE(profile->teamDefinitions.size(), 100u);
  EXPECT_EQ(profile->partyPlayers.size(), 4u);
  SeasonDefinition* em = nullptr;
  for (SeasonDefinition* s : profile->seasonDefinitions)
    if (s->isEM()) em = s;
  ASSERT_NE(em, nullptr);
  // Group 5, team 3 must land on the very last entry of the flat team list, so a wrong group size
  // or an index counted from 1 would show here.
  EXPECT_EQ(em->GetGroupPhaseTeam(5, 3), em->groupPhase.groupPhaseTeams.back());
  EXPECT_EQ(profile->GetSeasonByName(em->seasonName), em);
  for (auto arr : profile->playersTeam) EXPECT_EQ(arr, GameTeam::NotSet);
}

TEST_F(PlayerProfileTest, OptionsPerGameModeWithDefaultsAndSharedPrefixes) {
  const GameModeDefinition quick = Mode("QuickGame"), shootout = Mode("Shootout");
  GameModeDefinition quickTwin = Mode("QuickGame");
  quickTwin.assetName = "GameModeQuickGameTwin";

  // The fields get values other than the defaults first. Loading a mode with nothing stored must
  // overwrite them, not leave the previous mode's options standing.
  profile->level = 3;
  profile->autoRun = true;
  profile->time = 4;
  profile->teamColors = {2, 3};
  profile->LoadGameOptionsForGameMode(shootout);  // never configured
  EXPECT_EQ(profile->level, 0);
  EXPECT_FALSE(profile->autoRun);
  EXPECT_EQ(profile->time, 0);
  EXPECT_EQ(profile->teamColors, (std::array<int32_t, 2>{0, 0}));

  profile->level = 2;
  profile->autoRun = true;
  profile->time = 3;
  profile->teamColors = {1, 2};
  profile->SaveGameOptionsForGameMode(quick);
  EXPECT_TRUE(GameStore::Has("quickgame.difficulty"));  // keys ignore letter case

  // Saving under one prefix must not leak into another: the shootout still loads zeros although
  // QuickGame now has values. It also clears the fields, so the values expected below can come
  // only from the store.
  profile->LoadGameOptionsForGameMode(shootout);
  EXPECT_EQ(profile->level, 0);
  EXPECT_EQ(profile->teamColors, (std::array<int32_t, 2>{0, 0}));

  // The twin has another asset name but the same prefix, so loading through the selected mode
  // brings back what was saved for `quick`.
  profile->selectedGameModeDefinition = &quickTwin;
  profile->LoadGameOptionsForCurrentGameMode();
  EXPECT_EQ(profile->level, 2);
  EXPECT_TRUE(profile->autoRun);
  EXPECT_EQ(profile->time, 3);
  EXPECT_EQ(profile->teamColors, (std::array<int32_t, 2>{1, 2}));
}

TEST_F(PlayerProfileTest, CompetitionSelections) {
  const GameModeDefinition leagues = Mode("SeasonLeagues"), cups = Mode("SeasonCups");
  // The two names serve different keys: seasonName is part of the selection and running keys,
  // assetName of the progress keys, as the GameStore checks below show.
  SeasonDefinition season;
  season.assetName = "SeasonTest";
  season.seasonName = "Test League";
  TeamDefinition team;
  team.no = 42;

  // No selection is reported as -1, and looking up team -1 gives null, so the result of one call
  // can be passed straight to the other.
  EXPECT_EQ(profile->GetSeasonTeam(season, leagues), -1);
  EXPECT_EQ(profile->GetTeamByUniqueId(-1), nullptr);
  EXPECT_FALSE(profile->GetLastPlayedSeason(leagues).has_value());
  EXPECT_FALSE(profile->IsSeasonRunning(season));

  profile->SetSeasonTeam(season, leagues, team);
  profile->SetLastPlayedSeason(season, leagues);
  profile->SetSeasonRunning(season, true);
  EXPECT_EQ(profile->GetSeasonTeam(season, leagues), 42);
  // The chosen team is kept per mode and season: the cups still have none for the same season.
  EXPECT_EQ(profile->GetSeasonTeam(season, cups), -1);
  EXPECT_EQ(profile->GetLastPlayedSeason(leagues), "Test League");
  EXPECT_TRUE(GameStore::GetBool("SeasonRunning.Test League", false));
  EXPECT_EQ(GameStore::GetInt("SeasonLeagues.Test League.Team", 0), 42);

  // The reset below is expected to clear this team's points too, so the team has to be in the
  // season's list. Its asset name must be set before the first team value is saved, as it is part
  // of the key.
  season.teams = {&team};
  team.assetName = "TeamTest";
  using K = SeasonManager::StorageKey;
  SeasonManager::saveSeasonValue(season, K::SeasonRound, 7);
  SeasonManager::saveSeasonTeamValue(season, team, K::SeasonPoints, 12);
  EXPECT_EQ(GameStore::GetInt("SeasonTest.TeamTest.SeasonPoints", 0), 12);
  // The hook is emptied first, so the reset below can reach the stored progress only if Instance()
  // connects it again.
  PlayerProfile::resetSeasonProgressHook = nullptr;
  ASSERT_NE(SeasonManager::Instance(), nullptr);  // connects the profile's season reset
  profile->ResetSeason(season);
  EXPECT_FALSE(profile->IsSeasonRunning(season));
  // A reset season starts again in round 1, not 0, while the team's points go back to 0.
  EXPECT_EQ(SeasonManager::loadSeasonValue(season, K::SeasonRound), 1);
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(season, team, K::SeasonPoints), 0);

  const TeamDefinition* first = profile->teamDefinitions.front();
  EXPECT_EQ(profile->GetTeamByUniqueId(first->no), first);
  EXPECT_EQ(profile->GetSeasonByName("no such competition"), nullptr);
}

// Kits 0 and 1 take the team's own shirts, 2 and 3 are fixed colours that differ between the
// sides, and other kits give black. A side other than 0 or 1 gives white whatever the kit.
TEST_F(PlayerProfileTest, TeamColorOfEverySideAndKit) {
  TeamDefinition a, b;
  a.colShirt1 = {0.9f, 0.1f, 0.1f, 1};  // red
  a.colShirt2 = {1, 1, 1, 1};           // white
  b.colShirt1 = {0.1f, 0.5f, 0.2f, 1};
  b.colShirt2 = {0.2f, 0.2f, 0.6f, 1};
  profile->selectedTeam1 = &a;
  profile->selectedTeam2 = &b;
  const glm::vec4 white(1, 1, 1, 1), black(0, 0, 0, 1);
  struct Case {
    int side, kit;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {0, 0, a.colShirt1}, {0, 1, a.colShirt2}, {0, 2, {0, 0, 1, 1}}, {0, 3, {0.3f, 0.3f, 0.3f, 1}},
      {1, 0, b.colShirt1}, {1, 1, b.colShirt2}, {1, 2, {1, 0, 0, 1}}, {1, 3, white},
      {0, 4, black},       {1, -1, black},      {2, 0, white},        {-1, 0, white},
  };
  for (const Case& c : cases) {
    // teamColors has two entries, so for the sides 2 and -1 nothing may be written: the index
    // would lie outside the array.
    if (c.side == 0 || c.side == 1) profile->teamColors[c.side] = c.kit;
    EXPECT_EQ(profile->GetTeamColor(c.side), c.expected) << c.side << "/" << c.kit;
  }
  // The last case for side 1 left its kit at -1, which gave black while a team was selected. White
  // now shows that a missing team is decided before the kit is looked at.
  profile->selectedTeam2 = nullptr;
  EXPECT_EQ(profile->GetTeamColor(1), white);
}

TEST_F(PlayerProfileTest, RefusesInvalidContentWithTheCheckMessages) {
  const std::filesystem::path minimal =
      std::filesystem::path(BRASQUELL_TEST_FIXTURES) / "content" / "minimal";
  // Works on a copy in the test's data folder, so that removing a file leaves the shared fixture
  // content whole for the other tests.
  const std::filesystem::path broken = dataDir / "broken";
  std::filesystem::create_directories(broken);
  std::filesystem::copy(minimal, broken, std::filesystem::copy_options::recursive);
  std::filesystem::remove(broken / "gamemodes.plist");
  // The capture has to exist before the load, or the message would be written before anyone
  // listens.
  LogCapture cap;
  EXPECT_FALSE(profile->LoadContent(broken));
  EXPECT_TRUE(cap.Contains("PlayerProfile: gamemodes.plist: file missing in"));
  // A refused folder does not leave the shipped content from the start in place: the profile is
  // empty afterwards and keeps the one issue found.
  EXPECT_FALSE(profile->contentLoaded());
  EXPECT_TRUE(profile->teamDefinitions.empty());
  EXPECT_EQ(profile->contentIssues().size(), 1u);
  EXPECT_EQ(profile->GetTeamColor(0), glm::vec4(1, 1, 1, 1));

  // The refusal is not final: the same profile takes a valid folder afterwards.
  EXPECT_TRUE(profile->LoadContent(minimal));
  EXPECT_EQ(profile->teamDefinitions.size(), 3u);
}

TEST_F(PlayerProfileTest, ContentCheckedBeforeTheStartIsTakenOnceForItsFolder) {
  const std::filesystem::path minimal =
      std::filesystem::path(BRASQUELL_TEST_FIXTURES) / "content" / "minimal";
  // The minimal content has 3 teams and the shipped one at least 100, so the team count after a
  // restart tells which of them the profile took.
  const std::filesystem::path shipped = Paths::AssetDir() / "content";
  // Each call checks the folder anew and returns a content of its own, because handing it over
  // gives up ownership. On failure the check's report becomes the test message.
  auto checked = [&] {
    std::ostringstream out;
    std::unique_ptr<GameContent> content;
    EXPECT_TRUE(ContentCheck::CheckFolder(minimal, out, &content)) << out.str();
    return content;
  };
  // Handed over as the shipped folder's: the next profile takes it as it is.
  PlayerProfile::HandOverContent(shipped, checked());
  Restart();
  EXPECT_EQ(profile->teamDefinitions.size(), 3u);
  // Taken once: the next start loads the folder itself.
  Restart();
  EXPECT_GE(profile->teamDefinitions.size(), 100u);
  // Another folder's content is not taken for this one.
  PlayerProfile::HandOverContent(dataDir / "elsewhere", checked());
  Restart();
  EXPECT_GE(profile->teamDefinitions.size(), 100u);
}

TEST_F(PlayerProfileTest, CompetitionValuesOfEveryScopeWithTheirDefaults) {
  using K = SeasonManager::StorageKey;
  SeasonDefinition season;
  season.assetName = "SeasonFresh";
  TeamDefinition team;
  team.assetName = "TeamFresh";
  const GameModeDefinition shootout = Mode("Shootout"), twin = Mode("Shootout");

  // Round 1 is the default in the season scope alone. For a team or a game mode the same key
  // starts at 0.
  EXPECT_EQ(SeasonManager::loadSeasonValue(season, K::SeasonRound), 1);
  for (K key : {K::SeasonLastFinishingRank, K::SeasonQualifiedKO, K::ProgressCompleted})
    EXPECT_EQ(SeasonManager::loadSeasonValue(season, key), 0);
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(season, team, K::SeasonRound), 0);
  EXPECT_EQ(SeasonManager::loadValue(K::GamesWon), 0);
  EXPECT_EQ(SeasonManager::loadGamemodeValue(shootout, K::SeasonRound), 0);
  EXPECT_EQ(SeasonManager::loadGamemodeTeamValue(shootout, team, K::Trophy1), 0);

  SeasonManager::saveValue(K::GamesWon, 3);
  SeasonManager::saveSeasonValue(season, K::SeasonRound, 5);
  SeasonManager::saveSeasonTeamValue(season, team, K::SeasonWon, 2);
  SeasonManager::saveGamemodeValue(shootout, K::TrophyGoldCount, 4);
  SeasonManager::saveGamemodeTeamValue(shootout, team, K::Trophy1, 3);
  // Each scope puts its own names before the key: none for a global value, the season's asset
  // name, then season and team. The same key can therefore hold separate values side by side.
  EXPECT_EQ(GameStore::GetInt("gameswon", 0), 3);
  EXPECT_EQ(GameStore::GetInt("SeasonFresh.SeasonRound", 0), 5);
  EXPECT_EQ(GameStore::GetInt("SeasonFresh.TeamFresh.SeasonWon", 0), 2);
  // Read through the twin, a different object with the same prefix, so the values must come from
  // the store.
  EXPECT_EQ(SeasonManager::loadGamemodeValue(twin, K::TrophyGoldCount), 4);
  EXPECT_EQ(SeasonManager::loadGamemodeTeamValue(twin, team, K::Trophy1), 3);
}

TEST_F(PlayerProfileTest, SavedOptionsSurviveARestart) {
  const GameModeDefinition quick = Mode("QuickGame");
  profile->level = 1;
  profile->time = 2;
  profile->teamColors = {3, 1};
  profile->SaveGameOptionsForGameMode(quick);

  // The restart replaces the profile, so the options below cannot be left over in its fields. They
  // have to be loaded explicitly for the mode.
  Restart();
  profile->LoadGameOptionsForGameMode(quick);
  EXPECT_EQ(profile->level, 1);
  EXPECT_EQ(profile->time, 2);
  EXPECT_EQ(profile->teamColors, (std::array<int32_t, 2>{3, 1}));
}
