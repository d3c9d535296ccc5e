/*
 * Copies the match's share of the profile into a separate value. The pointer fields still refer to
 * the same objects, which must outlive the settings.
 */
#include "match/MatchSettings.h"

#include "profile/PlayerProfile.h"

MatchSettings MatchSettings::Read(const PlayerProfile& p) {
  MatchSettings s;
  s.selectedGameModeDefinition = p.selectedGameModeDefinition;
  s.selectedTeam1 = p.selectedTeam1;
  s.selectedTeam2 = p.selectedTeam2;
  s.teamColors = p.teamColors;
  s.demo = p.demo;
  s.level = p.level;
  s.autoRun = p.autoRun;
  s.time = p.time;
  s.homeMatch = p.homeMatch;
  s.partyPlayer = p.partyPlayer;
  s.players = p.players;
  s.playersTeam = p.playersTeam;
  return s;
}
