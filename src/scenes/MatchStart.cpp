/*
 * Turns the start options into a ready quick-game profile: it picks the game mode, settles both
 * teams and then writes the match settings. Each failing check returns false before the teams and
 * settings are touched, but the game mode may already have been replaced by then. Team number 0
 * means a random draw.
 */
#include "scenes/MatchStart.h"

#include <algorithm>

#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"

namespace MatchStart {
namespace {
TeamDefinition* TeamByNo(PlayerProfile& pp, int no) {
  for (TeamDefinition* t : pp.teamDefinitions)
    if (t->no == no) return t;
  return nullptr;
}
}  // namespace

bool PrepareProfile(PlayerProfile& pp, const Options& o, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (!pp.contentLoaded() || pp.teamDefinitions.size() < 2)
    return fail("the game's content has too few teams");
  // Cleared first, so a selection left from earlier cannot pass the check below when no mode
  // matches.
  pp.selectedGameModeDefinition = nullptr;
  for (GameModeDefinition* g : pp.gameModeDefinitions)
    if (g->assetName.find("QuickGame") != std::string::npos && !g->partyMode) {
      pp.selectedGameModeDefinition = g;
      break;
    }
  if (!pp.selectedGameModeDefinition) return fail("the content has no quick-game entry");
  TeamDefinition* home = o.home ? TeamByNo(pp, o.home) : nullptr;
  TeamDefinition* away = o.away ? TeamByNo(pp, o.away) : nullptr;
  // A number that was asked for but not found is an error, not a random draw. If both are unknown,
  // the home number is reported.
  if ((o.home && !home) || (o.away && !away))
    return fail("no team numbered " + std::to_string(o.home && !home ? o.home : o.away));
  const int n = static_cast<int>(pp.teamDefinitions.size());
  // The loop below makes at most eight draws, so both sides can still end up as the same team.
  if (!home) home = pp.teamDefinitions[static_cast<std::size_t>(Random::Range(0, n))];
  // Two different teams look better on the pitch than one against itself.
  for (int tries = 0; !away || (away == home && tries < 8); ++tries)
    away = pp.teamDefinitions[static_cast<std::size_t>(Random::Range(0, n))];
  pp.selectedTeam1 = home;
  pp.selectedTeam2 = away;
  pp.teamColors = {0, 1};
  pp.level = std::clamp(o.level, 0, 3);
  pp.time = std::clamp(o.time, 0, 4);
  pp.autoRun = false;
  pp.demo = o.demo;
  pp.players = o.demo ? 0 : 1;
  pp.playersTeam = {o.demo ? GameTeam::NotSet : GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet,
                    GameTeam::NotSet};
  pp.returnToMenuAfterGame.clear();
  return true;
}
}  // namespace MatchStart
