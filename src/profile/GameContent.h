#pragma once
// The authored content as loaded: it owns every record; the profile's lists
// and the records' cross references point into it.
#include <memory>
#include <string>
#include <vector>

#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "profile/PartyPlayer.h"

// One content fault: the file, the record and the rule it breaks.
struct ContentIssue {
  std::string file;
  std::string record;  // e.g. "team 'ClubAldmoorAthletic'"; empty for the file itself
  std::string rule;
  std::string text() const {
    return record.empty() ? file + ": " + rule : file + ": " + record + ": " + rule;
  }
};

struct GameContent {
  static constexpr const char* kTeamsFile = "teams.plist";
  static constexpr const char* kSeasonsFile = "seasons.plist";
  static constexpr const char* kGameModesFile = "gamemodes.plist";
  static constexpr const char* kPartyFile = "party.plist";

  std::vector<std::unique_ptr<TeamDefinition>> teams;
  std::vector<std::unique_ptr<SeasonDefinition>> seasons;
  std::vector<std::unique_ptr<GameModeDefinition>> gameModes;
  std::vector<std::unique_ptr<PartyPlayer>> partyPlayers;

  TeamDefinition* FindTeam(const std::string& assetName) const;
  SeasonDefinition* FindSeason(const std::string& assetName) const;
};
