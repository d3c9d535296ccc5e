/*
 * Reads and writes a participant's values straight through GameStore, with no copy in the object.
 * Two objects with the same index therefore share their values. Nothing here calls Save, so the
 * caller must do that to write changes to the file.
 */
#include "profile/PartyPlayer.h"

#include "profile/GameStore.h"

std::string PartyPlayer::StorageKey(const char* suffix) const {
  return "Player" + std::to_string(index) + suffix;
}

std::string PartyPlayer::playerName() const {
  // The stored index starts at 0 and the shown number at 1: index 0 gives "PLAYER 1".
  return GameStore::GetString(StorageKey("Name")).value_or("PLAYER " + std::to_string(index + 1));
}
void PartyPlayer::setPlayerName(const std::string& v) {
  GameStore::SetString(StorageKey("Name"), v);
}

bool PartyPlayer::isEnabled() const {
  return GameStore::GetBool(StorageKey("Enabled"), false);
}
void PartyPlayer::setIsEnabled(bool v) {
  GameStore::SetBool(StorageKey("Enabled"), v);
}

// Defines a getter and setter pair over one stored integer; a value never stored reads as 0.
#define BQ_PARTY_INT(getter, setter, suffix)         \
  int32_t PartyPlayer::getter() const {              \
    return GameStore::GetInt(StorageKey(suffix), 0); \
  }                                                  \
  void PartyPlayer::setter(int32_t v) {              \
    GameStore::SetInt(StorageKey(suffix), v);        \
  }

BQ_PARTY_INT(lastRoundPlayed, setLastRoundPlayed, "LastRound")
BQ_PARTY_INT(goalsSelfRound, setGoalsSelfRound, "GoalsSelfRound")
BQ_PARTY_INT(goalsOtherRound, setGoalsOtherRound, "GoalsOtherRound")
BQ_PARTY_INT(goalsSelfTotal, setGoalsSelfTotal, "GoalsSelfTotal")
BQ_PARTY_INT(goalsOtherTotal, setGoalsOtherTotal, "GoalsOtherTotal")
BQ_PARTY_INT(wonRounds, setWonRounds, "WonRounds")
BQ_PARTY_INT(lostRounds, setLostRounds, "LostRounds")
#undef BQ_PARTY_INT

void PartyPlayer::CountGoal(bool ownTeam) {
  if (ownTeam) {
    setGoalsSelfRound(goalsSelfRound() + 1);
    setGoalsSelfTotal(goalsSelfTotal() + 1);
  } else {
    setGoalsOtherRound(goalsOtherRound() + 1);
    setGoalsOtherTotal(goalsOtherTotal() + 1);
  }
}

int32_t PartyPlayer::scoreRound() const {
  const int32_t self = goalsSelfRound();
  // A 3:1 round gives 100 * 2 + 10 * 3 = 230 and a 2:0 round 220, so at equal difference the
  // higher scorer leads.
  return 100 * (self - goalsOtherRound()) + 10 * self;
}

int32_t PartyPlayer::scoreTotal() const {
  const int32_t self = goalsSelfTotal();
  return 100 * (self - goalsOtherTotal()) + 10 * self;
}

void PartyPlayer::Reset() {
  setLastRoundPlayed(0);
  setGoalsSelfRound(0);
  setGoalsOtherRound(0);
  setGoalsSelfTotal(0);
  setGoalsOtherTotal(0);
  setWonRounds(0);
  setLostRounds(0);
  toPlay = true;
}
