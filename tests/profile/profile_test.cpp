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

  SeasonManager::saveSeasonValue(season, SeasonManager::StorageKey::SeasonRound, 7);
  profile_->ResetSeason(season);
  EXPECT_FALSE(profile_->IsSeasonRunning(season));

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
