// Fixture tables, phases and the opponent of the next match day.
#include <algorithm>

#include "competitions/SeasonManager.h"
#include "competitions/SeasonManagerKeys.h"

namespace {
// Lies in 0 to m - 1 for a negative a too, where plain % would keep the sign: Mod(-1, 4) is 3. m
// must be above zero.
int32_t Mod(int64_t a, int64_t m) {
  return static_cast<int32_t>(((a % m) + m) % m);
}

int32_t Cell(const SeasonDefinition& season, int64_t row, int64_t column) {
  if (row < 0 || column < 0 || row >= static_cast<int64_t>(season.roundTable.size())) return -1;
  const auto& r = season.roundTable[static_cast<size_t>(row)];
  return column < static_cast<int64_t>(r.size()) ? r[static_cast<size_t>(column)] : -1;
}
}  // namespace

int SeasonManager::IndexOf(const std::vector<TeamDefinition*>& teams, const TeamDefinition* team) {
  for (size_t i = 0; i < teams.size(); ++i)
    if (SameTeam(teams[i], team)) return static_cast<int>(i);
  return -1;
}

// An odd field needs a round more than n - 1 because one team rests each time: 6 teams and 5 teams
// both take 5 rounds. Zero teams give -1.
int32_t SeasonManager::DistinctRounds(int32_t n) {
  return n % 2 == 0 ? n - 1 : n;
}

// Rows are rounds, columns are team indexes, and a cell holds the opponent's index or -1 for none.
// The first loops lay out a cyclic pattern; for 4 teams its rows are 3 2 1 0, then 1 3 2 1, then 2
// 1 3 2, where some teams still meet themselves.
std::vector<std::vector<int32_t>> SeasonManager::BuildRoundTable(int32_t n, int32_t size) {
  n = std::max(n, 0);
  const int32_t A = n % 2 == 0 ? n : n + 1;
  const int32_t R = A - 1;
  // Content may list fewer teams than the group size: grow the table to fit.
  const int32_t dim = std::max({size, R, n, 0});
  std::vector<std::vector<int32_t>> t(dim, std::vector<int32_t>(dim, -1));
  if (n == 0) return t;
  for (int32_t i = 0; i < R; ++i) {
    for (int32_t j = 0; j < i; ++j) t[i][j] = Mod(i - j, A);
    for (int32_t j = i; j < n; ++j) t[i][j] = Mod(i - j - 1, A);
  }
  int32_t b = 0;
  // In row b the pattern pairs team s with itself, so s plays team 0 there instead. With 4 teams,
  // s = 2 turns row 1 into 2 3 0 1 and s = 1 turns row 2 into 1 0 3 2; now both sides of each
  // pairing agree.
  for (int32_t s = A - 2; s >= 1; --s) {
    b = Mod(b + A - 3, R);
    t[b][0] = t[b][s];
    t[b][s] = 0;
  }
  // An odd count was laid out with one extra team, whose index sits on the diagonal; -1 makes that
  // pairing a day off. With 3 teams, row 0 becomes -1 2 1.
  if (n % 2 == 1)
    for (int32_t k = 0; k < R; ++k) t[k][k] = -1;
  return t;
}

void SeasonManager::BuildRoundTable(SeasonDefinition& season) {
  const auto count = static_cast<int32_t>(season.teams.size());
  const int32_t n = season.groupPhase.hasGroupPhase ? season.groupPhase.teamsPerGroup : count;
  season.roundTable = BuildRoundTable(n, count);
}

bool SeasonManager::hasSeasonGotRoundRobin(const SeasonDefinition& season) const {
  return season.rounds > 0;
}

bool SeasonManager::hasSeasonGotKOphase(const SeasonDefinition& season) const {
  return season.KoTeams > 0;
}

bool SeasonManager::qualifiedForKOphase(const SeasonDefinition& season) const {
  return season.rounds <= 0 ||
         SeasonManagerKeys::LoadSeason(season, StorageKey::SeasonQualifiedKO) != 0;
}

bool SeasonManager::isRoundRobinFinished(const SeasonDefinition& season) const {
  // The stored round starts at 1 and must pass season.rounds: a league of 10 rounds is over at 11.
  // Without league rounds this holds at once, as 0 < 1.
  return season.rounds < SeasonManagerKeys::LoadSeason(season, StorageKey::SeasonRound);
}

bool SeasonManager::isKOFinished(const SeasonDefinition& season) const {
  if (season.KoTeams <= 0 || !qualifiedForKOphase(season)) return true;
  TeamDefinition *t1, *t2;
  int32_t w1, w2;
  // Slot 3/0 is the final, which nextKORound fills from columns 2 and 4.
  loadSeasonKO(season, 3, 0, t1, t2, w1, w2);
  const int32_t need = KOWinsNeeded(season);
  return w1 >= need || w2 >= need;
}

bool SeasonManager::isSeasonFinished(const SeasonDefinition& season) const {
  return isRoundRobinFinished(season) && isKOFinished(season);
}

// Changes state for a cup without league rounds: the first call moves the stored round to 2 and
// seeds the bracket. Round 2 then keeps later calls from running initKO again, which would wipe
// the results.
bool SeasonManager::isKOPhase(const SeasonDefinition& season, const TeamDefinition* selectedTeam1) {
  int32_t r = SeasonManagerKeys::LoadSeason(season, StorageKey::SeasonRound);
  if (r < 2 && season.rounds == 0 && season.KoTeams > 0) {
    SeasonManagerKeys::SaveSeason(season, StorageKey::SeasonRound, 2);
    initKO(season, selectedTeam1);
    r = 2;
  }
  return season.rounds < r && season.KoTeams > 0;
}

TeamDefinition* SeasonManager::getOpponent(const SeasonDefinition& season,
                                           const TeamDefinition* forTeam, bool& home) {
  if (isKOPhase(season, forTeam)) return getOpponentKO(season, forTeam, home);
  return season.isEM() ? getOpponentRR_EM(season, forTeam, home)
                       : getOpponentRR(season, forTeam, home);
}

TeamDefinition* SeasonManager::getOpponentRR(const SeasonDefinition& season,
                                             const TeamDefinition* forTeam, bool& home) const {
  return opponentRR(season, forTeam, SeasonManagerKeys::LoadSeason(season, StorageKey::SeasonRound),
                    home);
}

TeamDefinition* SeasonManager::getOpponentRR_EM(const SeasonDefinition& season,
                                                const TeamDefinition* forTeam, bool& home) const {
  return opponentRR_EM(season, forTeam,
                       SeasonManagerKeys::LoadSeason(season, StorageKey::SeasonRound), home);
}

TeamDefinition* SeasonManager::dayOpponent(const SeasonDefinition& season,
                                           const TeamDefinition* team, int32_t r, bool& home) {
  // isKOPhase would hold (or set up a fresh cup): take the literal path.
  if (season.KoTeams > 0 && (season.rounds < r || (r < 2 && season.rounds == 0)))
    return getOpponent(season, team, home);
  return season.isEM() ? opponentRR_EM(season, team, r, home) : opponentRR(season, team, r, home);
}

TeamDefinition* SeasonManager::opponentRR(const SeasonDefinition& season,
                                          const TeamDefinition* forTeam, int32_t r,
                                          bool& home) const {
  const auto count = static_cast<int32_t>(season.teams.size());
  const int32_t R = DistinctRounds(count);
  if (R <= 0) return nullptr;
  const int column = std::max(IndexOf(season.teams, forTeam), 0);
  // Rounds past the table wrap: with 6 teams, round 6 reads row 0 like round 1. R is odd, so the
  // repeat has the other parity and home flips.
  const int32_t entry = Cell(season, Mod(static_cast<int64_t>(r) - 1, R), column);
  if (entry < 0 || entry >= count) return nullptr;
  home = r % 2 == 0;
  return season.teams[static_cast<size_t>(entry)];
}

TeamDefinition* SeasonManager::opponentRR_EM(const SeasonDefinition& season,
                                             const TeamDefinition* forTeam, int32_t r,
                                             bool& home) const {
  const int32_t perGroup = season.groupPhase.teamsPerGroup;
  const auto& all = season.groupPhase.groupPhaseTeams;
  const int index = IndexOf(all, forTeam);
  if (index < 0 || perGroup <= 0) return nullptr;
  // Groups lie one after another in the list: with 4 per group, index 6 is position 2 of group 1.
  // The row does not wrap here, so a round past the group's table finds no opponent.
  const int32_t group = index / perGroup;
  const int32_t position = index % perGroup;
  const int32_t entry = Cell(season, static_cast<int64_t>(r) - 1, position);
  if (entry < 0) return nullptr;
  TeamDefinition* opponent = season.GetGroupPhaseTeam(group, entry);
  if (opponent) home = r % 2 == 0;
  return opponent;
}

TeamDefinition* SeasonManager::getOpponentKO(const SeasonDefinition& season,
                                             const TeamDefinition* forTeam, bool& home) const {
  TeamDefinition* found = nullptr;
  // Runs on after a match, since nextPair leaves a team's earlier slot filled when it advances;
  // the last slot found in kKOColumns order counts. The team listed first in a slot is at home.
  for (int32_t i = KOStartIndex(season); i < 7; ++i) {
    for (int32_t y = 0; y < kKORows[i]; ++y) {
      TeamDefinition *t1, *t2;
      loadSlotTeams(season, kKOColumns[i], y, t1, t2);
      if (SameTeam(t1, forTeam)) {
        found = t2;
        home = true;
      } else if (SameTeam(t2, forTeam)) {
        found = t1;
        home = false;
      }
    }
  }
  return found;
}
