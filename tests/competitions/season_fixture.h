/*
 * Each test gets its own services and seeded random numbers, then drives the season manager
 * through helpers that build teams and seasons in memory. The definitions stay in two deques owned
 * by the fixture, and the manager works on pointers and references into them. A typical test calls
 * MakeTeams, MakeSeason, then getOpponent and simuRound in turn, which is the loop PlayOut wraps.
 * Results are read back from storage by season and team, so the asset names and team numbers
 * chosen here decide which records are shared.
 */
#pragma once
// A fresh application with the storage in a temporary folder, the
// competition logic counting its saves instead of writing the file, and
// helpers that build small competitions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "competitions/CompetitionServices.h"
#include "competitions/SeasonManager.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/util/Random.h"
#include "profile/Defs.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameServices.h"
#include "services/GameEngineGameCenter.h"
#include "storage/GameEngineStorage.h"

class SeasonTest : public GameTestFixture {
 protected:
  SeasonTest() : GameTestFixture("bq_season") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    Log::SetStderrLevel(LogLevel::Warning);
    StartApp();
    GameServices::ConnectCompetitionServices();
    manager = SeasonManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The handler captures this fixture, so it may only be called while the fixture lives.
    manager->SetPersistHandler([this] { ++persists; });
    SeasonManager::SetNameCollation("C");
    Random::InitState(1234);
  }
  void ResetServices() override {
    GameTestFixture::ResetServices();
    PlayerProfile::ResetForTests();
    SeasonManager::ResetForTests();
    GameEngineGameCenter::ResetForTests();
    CompetitionServices::Reset();
  }

  // Teams "T01".. with numbers first, first + 1, ...; winFactor 40 unless set.
  std::vector<TeamDefinition*> MakeTeams(int n, int first = 1, const std::string& prefix = "T") {
    std::vector<TeamDefinition*> list;
    for (int i = 0; i < n; ++i) {
      // A deque keeps references to earlier elements valid when it grows, so pointers handed out
      // by previous calls survive.
      TeamDefinition& t = teams_.emplace_back();
      t.no = first + i;
      char name[32];
      std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), i + 1);
      t.assetName = std::string("Team") + name;
      t.nameTeam = name;
      t.nameShort = name;
      t.winFactor = 40;
      list.push_back(&t);
    }
    return list;
  }

  SeasonDefinition& MakeSeason(const std::string& asset, std::vector<TeamDefinition*> list,
                               int rounds, int koTeams, int bestOf = 1) {
    SeasonDefinition& s = seasons_.emplace_back();
    s.assetName = asset;
    s.seasonName = asset;
    s.teams = std::move(list);
    s.rounds = rounds;
    s.KoTeams = koTeams;
    s.KoBestof = bestOf;
    SeasonManager::BuildRoundTable(s);
    return s;
  }

  // The championship: 6 groups of 4, three match days, 16-team knock-out.
  SeasonDefinition& MakeChampionship(int rounds = 3) {
    std::vector<TeamDefinition*> list = MakeTeams(24, 101, "N");
    SeasonDefinition& s = MakeSeason("SeasonEM", list, rounds, 16);
    s.groupPhase.hasGroupPhase = true;
    s.groupPhase.groups = 6;
    s.groupPhase.teamsPerGroup = 4;
    // The list was passed by value above, so it still holds all 24 teams here.
    s.groupPhase.groupPhaseTeams = list;
    // MakeSeason built the table before the group fields were set, so it has to be built again.
    SeasonManager::BuildRoundTable(s);
    return s;
  }

  int32_t Round(const SeasonDefinition& s) {
    return SeasonManager::loadSeasonValue(s, SeasonManager::StorageKey::SeasonRound);
  }
  int32_t TeamValue(const SeasonDefinition& s, const TeamDefinition* t,
                    SeasonManager::StorageKey key) {
    return SeasonManager::loadSeasonTeamValue(s, *t, key);
  }

  // Plays the user's matches with one result until the competition ends.
  int PlayOut(const SeasonDefinition& s, TeamDefinition* user, GameTeam won, int limit = 200) {
    int matches = 0;
    while (!manager->isSeasonFinished(s) && matches < limit) {
      bool home = true;
      TeamDefinition* opponent = manager->getOpponent(s, user, home);
      const bool win = won == GameTeam::Team1;
      manager->simuRound(s, user, opponent, won, win ? 2 : 0, win ? 0 : 2);
      ++matches;
    }
    return matches;
  }

  SeasonManager* manager = nullptr;
  int persists = 0;

 private:
  std::deque<TeamDefinition> teams_;
  std::deque<SeasonDefinition> seasons_;
};
