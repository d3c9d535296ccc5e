#pragma once
// The turns of party mode: who plays next and when a round is over, over the
// participants in row order, and the won and lost rounds a finished round
// gives. Positions are places in the list given, -1 for none.
#include <vector>

class PartyPlayer;
class PlayerProfile;

class PartyRound {
 public:
  using Players = std::vector<PartyPlayer*>;

  // The participant still has a turn in `round`: enabled and not yet played it.
  static bool HasTurn(const PartyPlayer* p, int round);
  static int EnabledCount(const Players& players);
  // The first participant with a turn.
  static int FirstPlayer(const Players& players, int round);
  // The next one with a turn after `from`, wrapping round, `from` itself last of all excluded.
  static int NextPlayer(const Players& players, int from, int round);
  // Nobody enabled has a turn left.
  static bool IsComplete(const Players& players, int round);
  // The worst (largest) round rank among the enabled participants; 0 with none.
  static int WorstRank(const PlayerProfile& profile, const Players& players);
  // Every enabled participant ranked first wins the round; unless all are
  // first, those of the worst rank lose it.
  static void AwardRound(const PlayerProfile& profile, const Players& players);
  // "1st" .. "4th"; empty for anything else.
  static const char* RankText(int rank);
};
