#pragma once
// One competition: league, cup, league with knock-out phase or the championship.
#include <cstdint>
#include <string>
#include <vector>

#include "competitions/records/GroupPhase.h"
#include "competitions/records/LogoDescription.h"
#include "competitions/records/SeasonAchievementID.h"
#include "competitions/records/TrophyDescription.h"

struct TeamDefinition;

struct SeasonDefinition {
  static constexpr const char* kChampionshipAssetName = "SeasonEM";
  // What content may ask for: far beyond any real competition, far below where
  // the match-day counts of a season could overflow or take noticeable time.
  static constexpr int32_t kMaxRounds = 999;
  static constexpr int32_t kMaxKoBestof = 99;

  std::string assetName;  // storage keys are built from it

  std::string seasonName;
  LogoDescription spriteLogo;
  bool isLeague = false;
  bool isSeason = false;
  bool isQuickGameEligible = false;
  SeasonAchievementID achievementID;
  std::string info;
  int32_t rounds = 0;    // round-robin match days, 0 = pure cup
  int32_t KoTeams = 0;   // 0, 8 or 16
  int32_t KoBestof = 1;  // odd; best of N
  bool showPokale = false;
  TrophyDescription trophyTexture;
  std::vector<TeamDefinition*> teams;  // fixture indices refer to this order
  GroupPhase groupPhase;
  // Built at start-up: row = round, column = team index, value = opponent, -1 = bye.
  std::vector<std::vector<int32_t>> roundTable;

  // Only the exact asset name selects the championship's code paths.
  bool isEM() const { return assetName == kChampionshipAssetName; }

  // nullptr when the index lies outside the group list.
  TeamDefinition* GetGroupPhaseTeam(int group, int team) const {
    const long long index = static_cast<long long>(group) * groupPhase.teamsPerGroup + team;
    if (group < 0 || team < 0 || index < 0 ||
        index >= static_cast<long long>(groupPhase.groupPhaseTeams.size()))
      return nullptr;
    return groupPhase.groupPhaseTeams[static_cast<size_t>(index)];
  }
};
