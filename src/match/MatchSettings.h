#pragma once
// What the match needs of the player's profile, read once when the match
// scene starts. The match reads this value and never writes the profile.
// Field names are the profile's.
#include <array>
#include <cstdint>

#include "profile/GameTeam.h"

class PlayerProfile;
class PartyPlayer;
struct GameModeDefinition;
struct TeamDefinition;

struct MatchSettings {
  const GameModeDefinition* selectedGameModeDefinition = nullptr;
  TeamDefinition* selectedTeam1 = nullptr;
  TeamDefinition* selectedTeam2 = nullptr;
  std::array<int32_t, 2> teamColors{0, 0};
  bool demo = false;
  int32_t level = 0;  // 0 Easy .. 3 Pro
  bool autoRun = false;
  int32_t time = 0;  // the match-length setting 0-4
  bool homeMatch = false;
  PartyPlayer* partyPlayer = nullptr;
  int32_t players = 0;
  std::array<GameTeam, 4> playersTeam{};

  static MatchSettings Read(const PlayerProfile& profile);
};
