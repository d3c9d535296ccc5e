/*
 * Decides the order of turns and scores a finished round, keeping no state of its own. Whether a
 * turn is left is worked out from each participant's enabled flag and last round played. The
 * search functions and IsComplete all rest on HasTurn, so they agree on who may still play.
 */
#include "menus/PartyRound.h"

#include "profile/PartyPlayer.h"
#include "profile/PlayerProfile.h"

// With last round 2 and round 3 the turn is open; once 3 is recorded, 3 < 3 fails and it is
// closed.
bool PartyRound::HasTurn(const PartyPlayer* p, int round) {
  return p && p->isEnabled() && p->lastRoundPlayed() < round;
}

int PartyRound::EnabledCount(const Players& players) {
  int n = 0;
  for (const PartyPlayer* p : players)
    if (p && p->isEnabled()) ++n;
  return n;
}

int PartyRound::FirstPlayer(const Players& players, int round) {
  for (int i = 0; i < static_cast<int>(players.size()); ++i)
    if (HasTurn(players[i], round)) return i;
  return -1;
}

// With four participants and from = 2 the places tried are 3, 0 and 1. A from outside the list
// starts the search at the top.
int PartyRound::NextPlayer(const Players& players, int from, int round) {
  const int n = static_cast<int>(players.size());
  if (n == 0) return -1;
  if (from < 0 || from >= n) return FirstPlayer(players, round);
  for (int step = 1; step < n; ++step) {
    const int i = (from + step) % n;
    if (HasTurn(players[i], round)) return i;
  }
  return -1;
}

bool PartyRound::IsComplete(const Players& players, int round) {
  return FirstPlayer(players, round) < 0;
}

int PartyRound::WorstRank(const PlayerProfile& profile, const Players& players) {
  int worst = 0;
  for (const PartyPlayer* p : players)
    if (p && p->isEnabled()) {
      const int rank = profile.ComputeRankingRound(*p);
      if (rank > worst) worst = rank;
    }
  return worst;
}

// Ranks 1, 1, 3 give two wins and one loss. If all are ranked 1 the worst rank is 1 too, and the
// test below keeps winners from also losing.
void PartyRound::AwardRound(const PlayerProfile& profile, const Players& players) {
  const int worst = WorstRank(profile, players);
  for (PartyPlayer* p : players) {
    if (!p || !p->isEnabled()) continue;
    const int rank = profile.ComputeRankingRound(*p);
    if (rank == 1) p->setWonRounds(p->wonRounds() + 1);
    if (worst != 1 && rank == worst) p->setLostRounds(p->lostRounds() + 1);
  }
}

const char* PartyRound::RankText(int rank) {
  switch (rank) {
    case 1:
      return "1st";
    case 2:
      return "2nd";
    case 3:
      return "3rd";
    case 4:
      return "4th";
    default:
      return "";
  }
}
