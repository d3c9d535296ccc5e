// The profile's stored options and selections, kit colours and party ranks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "competitions/SeasonManager.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "storage/GameEngineStorage.h"

namespace {

class PlayerProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ =
        std::filesystem::temp_directory_path() / ("bq_profile_" + std::to_string(::getpid()));
    Paths::SetDataDirOverride(dataDir_);
    GameEngineStorage::ResetForTests();
    PlayerProfile::ResetForTests();
    app_ = std::make_unique<Application>();
    profile_ = PlayerProfile::Instance();
    ASSERT_NE(profile_, nullptr);
  }
  void TearDown() override {
    app_.reset();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dataDir_);
  }
  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app_;
  PlayerProfile* profile_ = nullptr;
};

GameModeDefinition Mode(const char* prefix) {
  GameModeDefinition m;
  m.assetName = std::string("GameMode") + prefix;
  m.gameSettingsStorageKeyPrefix = prefix;
  return m;
}

}  // namespace

TEST_F(PlayerProfileTest, BuiltFromTheShippedContent) {
  ASSERT_TRUE(profile_->contentLoaded());
  EXPECT_GE(profile_->teamDefinitions.size(), 100u);
  EXPECT_EQ(profile_->partyPlayers.size(), 4u);
  SeasonDefinition* em = nullptr;
  for (SeasonDefinition* s : profile_->seasonDefinitions)
    if (s->isEM()) em = s;
  ASSERT_NE(em, nullptr);
  EXPECT_EQ(em->GetGroupPhaseTeam(5, 3), em->groupPhase.groupPhaseTeams.back());
  EXPECT_EQ(profile_->GetSeasonByName(em->seasonName), em);
  for (auto arr : profile_->playersTeam) EXPECT_EQ(arr, GameTeam::NotSet);
}

TEST_F(PlayerProfileTest, OptionsPerGameModeWithDefaultsAndSharedPrefixes) {
  const GameModeDefinition quick = Mode("QuickGame"), shootout = Mode("Shootout");
  GameModeDefinition quickTwin = Mode("QuickGame");
  quickTwin.assetName = "GameModeQuickGameTwin";

  profile_->level = 3;
  profile_->autoRun = true;
  profile_->time = 4;
  profile_->teamColors = {2, 3};
  profile_->LoadGameOptionsForGameMode(shootout);  // never configured
  EXPECT_EQ(profile_->level, 0);
  EXPECT_FALSE(profile_->autoRun);
  EXPECT_EQ(profile_->time, 0);
  EXPECT_EQ(profile_->teamColors, (std::array<int32_t, 2>{0, 0}));

  profile_->level = 2;
  profile_->autoRun = true;
  profile_->time = 3;
  profile_->teamColors = {1, 2};
  profile_->SaveGameOptionsForGameMode(quick);
  EXPECT_TRUE(GameStore::Has("quickgame.difficulty"));  // keys ignore letter case

  profile_->LoadGameOptionsForGameMode(shootout);
  EXPECT_EQ(profile_->level, 0);
  EXPECT_EQ(profile_->teamColors, (std::array<int32_t, 2>{0, 0}));

  profile_->selectedGameModeDefinition = &quickTwin;
  profile_->LoadGameOptionsForCurrentGameMode();
  EXPECT_EQ(profile_->level, 2);
  EXPECT_TRUE(profile_->autoRun);
  EXPECT_EQ(profile_->time, 3);
  EXPECT_EQ(profile_->teamColors, (std::array<int32_t, 2>{1, 2}));
}

TEST_F(PlayerProfileTest, CompetitionSelections) {
  const GameModeDefinition leagues = Mode("SeasonLeagues"), cups = Mode("SeasonCups");
  SeasonDefinition season;
  season.assetName = "SeasonTest";
  season.seasonName = "Test League";
  TeamDefinition team;
  team.no = 42;

  EXPECT_EQ(profile_->GetSeasonTeam(season, leagues), -1);
  EXPECT_EQ(profile_->GetTeamByUniqueId(-1), nullptr);
  EXPECT_FALSE(profile_->GetLastPlayedSeason(leagues).has_value());
  EXPECT_FALSE(profile_->IsSeasonRunning(season));

  profile_->SetSeasonTeam(season, leagues, team);
  profile_->SetLastPlayedSeason(season, leagues);
  profile_->SetSeasonRunning(season, true);
  EXPECT_EQ(profile_->GetSeasonTeam(season, leagues), 42);
  EXPECT_EQ(profile_->GetSeasonTeam(season, cups), -1);
  EXPECT_EQ(profile_->GetLastPlayedSeason(leagues), "Test League");
  EXPECT_TRUE(GameStore::GetBool("SeasonRunning.Test League", false));
  EXPECT_EQ(GameStore::GetInt("SeasonLeagues.Test League.Team", 0), 42);

  season.teams = {&team};
  team.assetName = "TeamTest";
  using K = SeasonManager::StorageKey;
  SeasonManager::saveSeasonValue(season, K::SeasonRound, 7);
  SeasonManager::saveSeasonTeamValue(season, team, K::SeasonPoints, 12);
  EXPECT_EQ(GameStore::GetInt("SeasonTest.TeamTest.SeasonPoints", 0), 12);
  PlayerProfile::resetSeasonProgressHook = nullptr;
  ASSERT_NE(SeasonManager::Instance(), nullptr);  // connects the profile's season reset
  profile_->ResetSeason(season);
  EXPECT_FALSE(profile_->IsSeasonRunning(season));
  EXPECT_EQ(SeasonManager::loadSeasonValue(season, K::SeasonRound), 1);
  EXPECT_EQ(SeasonManager::loadSeasonTeamValue(season, team, K::SeasonPoints), 0);

  const TeamDefinition* first = profile_->teamDefinitions.front();
  EXPECT_EQ(profile_->GetTeamByUniqueId(first->no), first);
  EXPECT_EQ(profile_->GetSeasonByName("no such competition"), nullptr);
}

TEST_F(PlayerProfileTest, TeamColorOfEverySideAndKit) {
  TeamDefinition a, b;
  a.colShirt1 = {0.9f, 0.1f, 0.1f, 1};  // red
  a.colShirt2 = {1, 1, 1, 1};           // white
  b.colShirt1 = {0.1f, 0.5f, 0.2f, 1};
  b.colShirt2 = {0.2f, 0.2f, 0.6f, 1};
  profile_->selectedTeam1 = &a;
  profile_->selectedTeam2 = &b;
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
    if (c.side == 0 || c.side == 1) profile_->teamColors[c.side] = c.kit;
    EXPECT_EQ(profile_->GetTeamColor(c.side), c.expected) << c.side << "/" << c.kit;
  }
  profile_->selectedTeam2 = nullptr;
  EXPECT_EQ(profile_->GetTeamColor(1), white);
}

TEST_F(PlayerProfileTest, RefusesInvalidContentWithTheCheckMessages) {
  const std::filesystem::path minimal =
      std::filesystem::path(BRASQUELL_TEST_FIXTURES) / "content" / "minimal";
  const std::filesystem::path broken = dataDir_ / "broken";
  std::filesystem::create_directories(broken);
  std::filesystem::copy(minimal, broken, std::filesystem::copy_options::recursive);
  std::filesystem::remove(broken / "gamemodes.plist");
  LogCapture cap;
  EXPECT_FALSE(profile_->LoadContent(broken));
  EXPECT_TRUE(cap.Contains("PlayerProfile: gamemodes.plist: file missing in"));
  EXPECT_FALSE(profile_->contentLoaded());
  EXPECT_TRUE(profile_->teamDefinitions.empty());
  EXPECT_EQ(profile_->contentIssues().size(), 1u);
  EXPECT_EQ(profile_->GetTeamColor(0), glm::vec4(1, 1, 1, 1));

  EXPECT_TRUE(profile_->LoadContent(minimal));
  EXPECT_EQ(profile_->teamDefinitions.size(), 3u);
}

TEST_F(PlayerProfileTest, CompetitionValuesOfEveryScopeWithTheirDefaults) {
  using K = SeasonManager::StorageKey;
  SeasonDefinition season;
  season.assetName = "SeasonFresh";
  TeamDefinition team;
  team.assetName = "TeamFresh";
  const GameModeDefinition shootout = Mode("Shootout"), twin = Mode("Shootout");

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
  EXPECT_EQ(GameStore::GetInt("gameswon", 0), 3);
  EXPECT_EQ(GameStore::GetInt("SeasonFresh.SeasonRound", 0), 5);
  EXPECT_EQ(GameStore::GetInt("SeasonFresh.TeamFresh.SeasonWon", 0), 2);
  EXPECT_EQ(SeasonManager::loadGamemodeValue(twin, K::TrophyGoldCount), 4);
  EXPECT_EQ(SeasonManager::loadGamemodeTeamValue(twin, team, K::Trophy1), 3);
}

TEST_F(PlayerProfileTest, SavedOptionsSurviveARestart) {
  const GameModeDefinition quick = Mode("QuickGame");
  profile_->level = 1;
  profile_->time = 2;
  profile_->teamColors = {3, 1};
  profile_->SaveGameOptionsForGameMode(quick);

  app_.reset();
  GameEngineStorage::ResetForTests();
  PlayerProfile::ResetForTests();
  app_ = std::make_unique<Application>();
  profile_ = PlayerProfile::Instance();
  profile_->LoadGameOptionsForGameMode(quick);
  EXPECT_EQ(profile_->level, 1);
  EXPECT_EQ(profile_->time, 2);
  EXPECT_EQ(profile_->teamColors, (std::array<int32_t, 2>{3, 1}));
}
