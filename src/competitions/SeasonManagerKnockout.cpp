// The knock-out bracket: slots, set-up, advance and the simulated match days.
#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "competitions/SeasonManager.h"
#include "competitions/SeasonManagerKeys.h"
#include "platform/io/Log.h"
#include "platform/util/Random.h"
#include "storage/GameEngineStorage.h"

namespace {
// Number 0 marks an empty side of a slot, as saveSeasonKO writes it for null. A number that no
// team of the season has also comes back as null.
TeamDefinition* TeamByNo(const SeasonDefinition& season, int32_t no) {
  if (no == 0) return nullptr;
  for (TeamDefinition* t : season.teams)
    if (t && t->no == no) return t;
  return nullptr;
}

TeamDefinition* Position(const std::vector<TeamDefinition*>& sorted, int place) {
  return place >= 1 && place <= static_cast<int>(sorted.size()) ? sorted[place - 1] : nullptr;
}

}  // namespace

// Saved results are found by this text, so its form must stay stable: asset name "Cup" with 1, 0
// and ".wins1" gives "Cup.KO.1.0.wins1".
std::string SeasonManager::KOSlotKey(const SeasonDefinition& season, int32_t x, int32_t y,
                                     const char* suffix) {
  return fmt::format("{}.KO.{}.{}{}", season.assetName, x, y, suffix);
}

// A majority of the series length: best of 5 needs 3. The lower bound of 1 covers negative
// settings, since with 0 wins needed an unplayed series would count as decided.
int32_t SeasonManager::KOWinsNeeded(const SeasonDefinition& season) {
  return std::max(season.KoBestof / 2 + 1, 1);
}

// An index into kKOColumns and kKORows, not a column number. Brackets without 16 teams skip the
// first two entries.
int32_t SeasonManager::KOStartIndex(const SeasonDefinition& season) {
  return season.KoTeams == 16 ? 0 : 2;
}

void SeasonManager::loadSeasonKO(const SeasonDefinition& season, int32_t x, int32_t y,
                                 TeamDefinition*& team1, TeamDefinition*& team2, int32_t& wins1,
                                 int32_t& wins2) const {
  using S = SeasonManagerKeys;
  team1 = TeamByNo(season, S::GetSlot(season, x, y, S::kTeam1));
  team2 = TeamByNo(season, S::GetSlot(season, x, y, S::kTeam2));
  wins1 = S::GetSlot(season, x, y, S::kWins1);
  wins2 = S::GetSlot(season, x, y, S::kWins2);
}

void SeasonManager::loadSlotTeams(const SeasonDefinition& season, int32_t x, int32_t y,
                                  TeamDefinition*& team1, TeamDefinition*& team2) const {
  using S = SeasonManagerKeys;
  team1 = TeamByNo(season, S::GetSlot(season, x, y, S::kTeam1));
  team2 = TeamByNo(season, S::GetSlot(season, x, y, S::kTeam2));
}

// Leaves the score text alone, so callers that start a new series clear it themselves, and does
// not call persist.
void SeasonManager::saveSeasonKO(const SeasonDefinition& season, int32_t x, int32_t y,
                                 const TeamDefinition* team1, const TeamDefinition* team2,
                                 int32_t wins1, int32_t wins2) {
  using S = SeasonManagerKeys;
  S::SetSlot(season, x, y, S::kTeam1, team1 ? team1->no : 0);
  S::SetSlot(season, x, y, S::kTeam2, team2 ? team2->no : 0);
  S::SetSlot(season, x, y, S::kWins1, wins1);
  S::SetSlot(season, x, y, S::kWins2, wins2);
}

std::string SeasonManager::loadSeasonKOscores(const SeasonDefinition& season, int32_t x,
                                              int32_t y) const {
  return SeasonManagerKeys::Table().getString(
      SeasonManagerKeys::Slot(season, x, y, SeasonManagerKeys::kScores), "");
}

void SeasonManager::saveSeasonKOscores(const SeasonDefinition& season, int32_t x, int32_t y,
                                       const std::string& scores) {
  GameEnginePropertyList& t = SeasonManagerKeys::Table();
  const std::string& key = SeasonManagerKeys::Slot(season, x, y, SeasonManagerKeys::kScores);
  if (PropertyListValue* v = t.Find(key)) {
    // Result texts are plain ASCII, so they may replace a stored text in place.
    if (std::string* text = v->get<std::string>()) {
      *text = scores;
      return;
    }
  }
  t.setString(key, scores);
}

void SeasonManager::appendSeasonKOscore(const SeasonDefinition& season, int32_t x, int32_t y,
                                        int32_t goals1, int32_t goals2) {
  GameEnginePropertyList& t = SeasonManagerKeys::Table();
  const std::string& key = SeasonManagerKeys::Slot(season, x, y, SeasonManagerKeys::kScores);
  // In place: a long series would otherwise copy its whole text for every game.
  std::string* text = nullptr;
  if (PropertyListValue* v = t.Find(key)) text = v->get<std::string>();
  if (!text) {
    t.setString(key, fmt::format("{} : {}", goals1, goals2));
    return;
  }
  // initKO stores an empty text, so the first game gets no separator; a second one turns "2 : 1"
  // into "2 : 1,  0 : 3".
  if (!text->empty()) *text += ",  ";
  fmt::format_to(std::back_inserter(*text), "{} : {}", goals1, goals2);
}

// Clears all 28 slots before seeding, because nextPair passes over a slot once a team stands in it
// and leftovers would block the advance. With KoTeams other than 16 or 8 the bracket stays empty.
void SeasonManager::initKO(const SeasonDefinition& season, const TeamDefinition* team1) {
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      saveSeasonKO(season, x, y, nullptr, nullptr, 0, 0);
      saveSeasonKOscores(season, x, y, "");
    }
  const std::vector<TeamDefinition*> sorted = sortSeason(season, team1);
  struct Series {
    int32_t x, y, first, second;
  };
  // first and second are places in the sorted table and add up to 17. Columns 0 and 6 lead to the
  // final from opposite sides, so places 1 and 2 can meet there at the earliest.
  static constexpr Series k16[] = {{0, 0, 1, 16}, {6, 0, 2, 15}, {0, 1, 8, 9},  {6, 1, 7, 10},
                                   {0, 2, 4, 13}, {6, 2, 3, 14}, {0, 3, 5, 12}, {6, 3, 6, 11}};
  // Eight teams enter one round later, in columns 1 and 5, with places adding up to 9.
  static constexpr Series k8[] = {{1, 0, 1, 8}, {5, 0, 2, 7}, {1, 1, 4, 5}, {5, 1, 3, 6}};
  auto write = [&](const auto& list) {
    for (const Series& s : list)
      saveSeasonKO(season, s.x, s.y, Position(sorted, s.first), Position(sorted, s.second), 0, 0);
  };
  if (season.KoTeams == 16)
    write(k16);
  else if (season.KoTeams == 8)
    write(k8);
  persist();
}

// Fills 16 places from six groups: 6 firsts, 6 seconds and 4 thirds. As in initKO, the slots are
// cleared first so that nextPair can fill the later rounds.
void SeasonManager::initKO_EM(const SeasonDefinition& season, const TeamDefinition* team1) {
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      saveSeasonKO(season, x, y, nullptr, nullptr, 0, 0);
      saveSeasonKOscores(season, x, y, "");
    }
  int32_t myGroup = -1;
  std::vector<TeamDefinition*> sorted = sortSeasonEM(season, team1, myGroup);
  constexpr int32_t A = 0, B = 1, C = 2, D = 3, E = 4, F = 5;
  auto at = [&](int32_t group, int32_t rank) { return GetGroupRank(sorted, group, rank); };
  std::vector<const TeamDefinition*> picked;
  // The four calls share the picked list, so the order of the saves below matters. Each save holds
  // one such call, which keeps that order independent of how arguments are evaluated.
  auto third = [&](int32_t g1, int32_t g2, int32_t g3) {
    return GetGroupRank(sorted, g1, g2, g3, team1, 3, &picked);
  };
  // Picks in the order of the slots: B/E/F, A/C/D, A/B/F, C/D/E.
  saveSeasonKO(season, 0, 0, at(A, 2), at(C, 2), 0, 0);
  saveSeasonKO(season, 0, 1, at(D, 1), third(B, E, F), 0, 0);
  saveSeasonKO(season, 0, 2, at(B, 1), third(A, C, D), 0, 0);
  saveSeasonKO(season, 0, 3, at(F, 1), at(E, 2), 0, 0);
  saveSeasonKO(season, 6, 0, at(C, 1), third(A, B, F), 0, 0);
  saveSeasonKO(season, 6, 1, at(E, 1), at(D, 2), 0, 0);
  saveSeasonKO(season, 6, 2, at(A, 1), third(C, D, E), 0, 0);
  saveSeasonKO(season, 6, 3, at(B, 2), at(F, 2), 0, 0);
  persist();
}

// Moves winners inwards from columns 0 and 6 to the final in column 3. The result comes from the
// last pair alone: true while the final was still empty, even if no series was decided, and false
// once it is filled.
bool SeasonManager::nextKORound(const SeasonDefinition& season) {
  nextPair(season, 0, 0, 0, 1, 1, 0);
  nextPair(season, 0, 2, 0, 3, 1, 1);
  nextPair(season, 6, 0, 6, 1, 5, 0);
  nextPair(season, 6, 2, 6, 3, 5, 1);
  nextPair(season, 1, 0, 1, 1, 2, 0);
  nextPair(season, 5, 0, 5, 1, 4, 0);
  return nextPair(season, 2, 0, 4, 0, 3, 0);
}

bool SeasonManager::nextPair(const SeasonDefinition& season, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2, int32_t newx, int32_t newy) {
  TeamDefinition *t1, *t2;
  loadSlotTeams(season, newx, newy, t1, t2);
  // A filled slot may hold a running series; saving it again would reset its wins to 0.
  if (t1 || t2) return false;
  const int32_t need = KOWinsNeeded(season);
  auto winner = [&](int32_t x, int32_t y) -> TeamDefinition* {
    TeamDefinition *a, *b;
    int32_t wa, wb;
    loadSeasonKO(season, x, y, a, b, wa, wb);
    if (!a || !b) return nullptr;
    return wa >= need ? a : wb >= need ? b : nullptr;
  };
  TeamDefinition* first = winner(x1, y1);
  TeamDefinition* second = winner(x2, y2);
  if (first && second) {
    saveSeasonKO(season, newx, newy, first, second, 0, 0);
    saveSeasonKOscores(season, newx, newy, "");
  }
  return true;
}

// Plays one more game in each undecided series that has both teams. The user's game takes the
// given result and the others are drawn. A played count of 0 tells simuKO that no series is open.
SeasonManager::KODay SeasonManager::simuKODay(const SeasonDefinition& season,
                                              const TeamDefinition* selectedTeam1, GameTeam won,
                                              bool userKO, int32_t score1, int32_t score2) {
  const int32_t need = KOWinsNeeded(season);
  KODay day;
  day.userOut = userKO;
  for (int32_t i = KOStartIndex(season); i < 7; ++i) {
    const int32_t x = kKOColumns[i];
    for (int32_t y = 0; y < kKORows[i]; ++y) {
      // Most slots of later rounds are still empty: one lookup tells.
      using S = SeasonManagerKeys;
      TeamDefinition* t1 = TeamByNo(season, S::GetSlot(season, x, y, S::kTeam1));
      if (!t1) continue;
      TeamDefinition* t2 = TeamByNo(season, S::GetSlot(season, x, y, S::kTeam2));
      if (!t2) continue;
      int32_t w1 = S::GetSlot(season, x, y, S::kWins1);
      int32_t w2 = S::GetSlot(season, x, y, S::kWins2);
      if (w1 >= need || w2 >= need) continue;
      int32_t goals1, goals2;
      const bool userFirst = SameTeam(t1, selectedTeam1);
      const bool userSecond = !userFirst && SameTeam(t2, selectedTeam1);
      if (userFirst) {
        (won == GameTeam::Team1 ? w1 : w2) += 1;
        goals1 = score1;
        goals2 = score2;
      } else if (userSecond) {
        (won == GameTeam::Team1 ? w2 : w1) += 1;
        // The score arrives from the user's side but is stored from the slot's side: a 3 : 1 win
        // as the second team becomes goals1 = 1 and goals2 = 3, appended as "1 : 3".
        goals1 = score2;
        goals2 = score1;
      } else {
        const float r1 = Random::value();
        const float r2 = Random::value();
        // Each draw is weighted by winFactor: draws of 0.4 and 0.7 with factors 2 and 1 give 0.8
        // against 0.7, so the first team wins.
        const bool firstWins =
            r1 * static_cast<float>(t1->winFactor) > r2 * static_cast<float>(t2->winFactor);
        const int32_t loser = Random::Range(0, 2);
        // Built on the loser's goals, so the score agrees with the winner already chosen.
        const int32_t winner = loser + Random::Range(1, 3);
        if (firstWins) {
          ++w1;
          goals1 = winner;
          goals2 = loser;
        } else {
          ++w2;
          goals1 = loser;
          goals2 = winner;
        }
      }
      saveSeasonKO(season, x, y, t1, t2, w1, w2);
      appendSeasonKOscore(season, x, y, goals1, goals2);
      ++day.played;
      if (userFirst || userSecond) {
        const int32_t mine = userFirst ? w1 : w2;
        const int32_t theirs = userFirst ? w2 : w1;
        if (mine >= need) day.userWonSeries = true;
        if (theirs >= need) day.userOut = true;
      }
    }
  }
  return day;
}

int32_t SeasonManager::simuKO(const SeasonDefinition& season, const TeamDefinition* selectedTeam1,
                              const TeamDefinition*, GameTeam won, bool userKO, int32_t score1,
                              int32_t score2) {
  // One match day, then, once the user is out or through, the days after it until a
  // round cannot advance. Written as a loop over an explicit stack of the days that
  // keep going (the order of days, draws and advances is that of the nested calls it
  // replaces), and bounded by a budget of days that no valid bracket reaches.
  const SeasonManagerKeys::Batch batch;
  // Best of 5 allows 64 + 128 * 3 = 448 days, unless kKOMaxDays is lower. nextKORound also returns
  // true for a bracket that cannot move, so without this limit the loop could run forever once the
  // user is out.
  int64_t budget = std::min<int64_t>(64 + int64_t{16} * 8 * KOWinsNeeded(season), kKOMaxDays);
  struct Pending {
    bool userKO;     // what the days it runs are played with
    int32_t played;  // what it returns once they stop
  };
  std::vector<Pending> running;
  bool nextKO = userKO;
  bool first = true;
  for (;;) {
    int32_t result;
    if (--budget < 0) {
      Log::Error("SeasonManager: the knock-out phase of " + season.assetName +
                 " cannot advance; its bracket is incomplete");
      return 0;
    }
    const KODay day = first ? simuKODay(season, selectedTeam1, won, userKO, score1, score2)
                            : simuKODay(season, selectedTeam1, GameTeam::NotSet, nextKO, 0, 0);
    first = false;
    // Such a day is stacked and more days follow. If the user wins the series on a day with 8
    // games, 8 is stacked; the remaining series are played out, then a day without games advances
    // the bracket and yields 0, and 8 is returned before the user's next series starts.
    if (day.played > 0 && (day.userOut || day.userWonSeries)) {
      running.push_back({day.userOut, day.played});
      nextKO = day.userOut;
      continue;
    }
    // nextKORound stands first in the condition because the bracket must advance whether or not
    // the user is out. With the user out, 1 keeps the days going until the final is played;
    // otherwise 0 stops them.
    if (day.played == 0)
      result = nextKORound(season) && day.userOut ? 1 : 0;
    else
      result = day.played;
    // A day that returns nothing ends the days of the one that ran it.
    while (result == 0 && !running.empty()) {
      result = running.back().played;
      running.pop_back();
    }
    if (running.empty()) return result;
    nextKO = running.back().userKO;
  }
}

// Returns the number of slots the team stands in, one per round reached. rank stays 999 unless a
// semi-final or final of the team is decided.
int32_t SeasonManager::getBestKORound(const SeasonDefinition& season, const TeamDefinition* team,
                                      int32_t& rank) const {
  rank = 999;
  int32_t count = 0;
  const int32_t need = KOWinsNeeded(season);
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      TeamDefinition *t1, *t2;
      loadSlotTeams(season, x, y, t1, t2);
      const bool first = SameTeam(t1, team);
      if (!first && !SameTeam(t2, team)) continue;
      int32_t w1, w2;
      loadSeasonKO(season, x, y, t1, t2, w1, w2);
      ++count;
      const bool decided = w1 >= need || w2 >= need;
      // The final, column 3, is visited between the two semi-finals. After column 2 it overwrites
      // the 3; before column 4 it has set 1 or 2, which the test for 999 preserves. A semi-final
      // winner also has 3 until the final is decided.
      if ((x == 2 || x == 4) && decided && rank == 999) rank = 3;
      if (x == 3 && decided) {
        const int32_t mine = first ? w1 : w2;
        const int32_t theirs = first ? w2 : w1;
        if (mine > theirs) rank = 1;
        if (mine < theirs) rank = 2;
      }
    }
  return count;
}

// Also true for teams already beaten, since advancing leaves the earlier slots in place.
bool SeasonManager::teamInAnySlot(const SeasonDefinition& season,
                                  const TeamDefinition* team) const {
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 4; ++y) {
      TeamDefinition *t1, *t2;
      loadSlotTeams(season, x, y, t1, t2);
      if (SameTeam(t1, team) || SameTeam(t2, team)) return true;
    }
  return false;
}
