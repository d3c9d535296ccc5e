#pragma once
// The selections and options of the next match. Only the members the match
// figures read so far; the profile service grows around them.
#include <array>
#include <cstdint>

struct TeamDefinition;

class PlayerProfile {
 public:
  TeamDefinition* selectedTeam1 = nullptr;
  TeamDefinition* selectedTeam2 = nullptr;
  std::array<int32_t, 2> teamColors{0, 1};  // kit choice per side, 0-3
  int32_t players = 1;                      // users on this device
  int32_t level = 1;                        // 0 easy .. 3 pro
  bool demo = false;
  bool autoRun = false;
};
