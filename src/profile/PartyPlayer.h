#pragma once
// One party-mode participant. Everything but `toPlay` and `index` lives in
// the store under "Player" + index + suffix, so it survives between runs.
#include <cstdint>
#include <string>

class PartyPlayer {
 public:
  PartyPlayer() = default;
  explicit PartyPlayer(int index) : index(index) {}

  bool toPlay = true;  // not yet played in the present round
  int index = 0;       // 0-3

  std::string playerName() const;  // default "PLAYER " + (index + 1)
  void setPlayerName(const std::string& v);
  bool isEnabled() const;
  void setIsEnabled(bool v);
  int32_t lastRoundPlayed() const;
  void setLastRoundPlayed(int32_t v);
  int32_t goalsSelfRound() const;
  void setGoalsSelfRound(int32_t v);
  int32_t goalsOtherRound() const;
  void setGoalsOtherRound(int32_t v);
  int32_t goalsSelfTotal() const;
  void setGoalsSelfTotal(int32_t v);
  int32_t goalsOtherTotal() const;
  void setGoalsOtherTotal(int32_t v);
  int32_t wonRounds() const;
  void setWonRounds(int32_t v);
  int32_t lostRounds() const;
  void setLostRounds(int32_t v);

  // Goal difference first, then goals scored.
  int32_t scoreRound() const;
  int32_t scoreTotal() const;

  // A goal of this player's match, in the round and the totals: scored by the
  // player's own team, or by the other.
  void CountGoal(bool ownTeam);

  // Clears the round, the totals and the won and lost rounds; keeps name and enabled flag.
  void Reset();

  // "Player" + index + suffix.
  std::string StorageKey(const char* suffix) const;
};
