#pragma once
// The group set-up of a competition (used by the championship).
#include <cstdint>
#include <vector>

struct TeamDefinition;

struct GroupPhase {
  bool hasGroupPhase = false;
  int32_t groups = 0;
  int32_t teamsPerGroup = 0;
  // Group by group: group g holds entries g * teamsPerGroup onwards.
  std::vector<TeamDefinition*> groupPhaseTeams;
};
