// Match days: the user's match, the simulated ones, and the end of each phase.
#include <bitset>

#include "competitions/SeasonManager.h"
#include "competitions/SeasonManagerKeys.h"
#include "platform/util/Random.h"

namespace {
using K = SeasonManager::StorageKey;

// Teams already paired on one match day. Numbers outside 0-998 cannot be
// content, but are still tracked so that no match is recorded twice.
class PairedFlags {
 public:
  // Both teams of a pair are flagged by number, so different objects with the same number count as
  // one team.
  bool test(const TeamDefinition* t) const {
    if (t->no >= 0 && t->no < 999) return bits_[static_cast<size_t>(t->no)];
    for (int32_t no : others_)
      if (no == t->no) return true;
    return false;
  }
  void set(const TeamDefinition* t) {
    if (t->no >= 0 && t->no < 999)
      bits_[static_cast<size_t>(t->no)] = true;
    else
      others_.push_back(t->no);
  }

 private:
  // Holds the numbers 0 to 998; the range checks in test and set must change together with this
  // size.
  std::bitset<999> bits_;
  std::vector<int32_t> others_;
};

SeasonManager::Trophy TrophyForPlace(int32_t place) {
  switch (place) {
    case 1:
      return SeasonManager::Trophy::Gold;
    case 2:
      return SeasonManager::Trophy::Silver;
    case 3:
      return SeasonManager::Trophy::Bronze;
    default:
      return SeasonManager::Trophy::None;
  }
}
}  // namespace

// Takes the user's result and moves the competition on by one match day or one knock-out match.
// When the league's last day is done it also fixes the final place and either sets up the
// knock-out phase or closes the competition.
void SeasonManager::simuRound(const SeasonDefinition& season, const TeamDefinition* team1,
                              const TeamDefinition* team2, GameTeam won, int32_t score1,
                              int32_t score2) {
  const SeasonManagerKeys::Batch batch;
  int32_t r = SeasonManagerKeys::LoadSeason(season, K::SeasonRound);
  // A round below 1 can only come from a damaged store.
  if (r <= 0) {
    SeasonManagerKeys::SaveSeason(season, K::SeasonRound, 1);
    r = 1;
  }
  // A league without a knock-out phase that is already over takes no more results.
  if (r > season.rounds && season.KoTeams <= 0) {
    persist();
    return;
  }

  // From here on the league code below is skipped; a knock-out match only advances the round and
  // the bracket.
  if (isKOPhase(season, team1)) {
    SeasonManagerKeys::SaveSeason(season, K::SeasonRound, r + 1);
    simuKO(season, team1, team2, won, false, score1, score2);
    if (isKOFinished(season)) {
      // Starts outside 1 to 3, so no trophy is given unless getBestKORound sets a medal rank.
      int32_t rank = 999;
      const int32_t n = getBestKORound(season, team1, rank);
      SeasonManagerKeys::SaveSeason(season, K::SeasonLastFinishingKORound, n);
      SeasonManagerKeys::SaveSeason(season, K::SeasonLastFinishingRank, rank);
      saveProgress(season);
      if (team1 && rank >= 1 && rank <= 3) saveTrophy(season, *team1, TrophyForPlace(rank));
    }
    persist();
    return;
  }

  // The user's days off follow at once, simulated without a match.
  int32_t next;
  // Each pass plays one match day for all teams and raises the stored round by one. If the user
  // plays on day 3 and is off on day 4, the second pass simulates day 4 and the loop stops with
  // round 5 next.
  for (;;) {
    if (season.isEM())
      simuRR_EM(season, team1, won);
    else
      simuRR(season, team1, won);
    next = SeasonManagerKeys::LoadSeason(season, K::SeasonRound);
    bool home = true;
    // The end of the league is tested first, so no opponent is looked up for a day beyond the last
    // round.
    if (next > season.rounds || getOpponent(season, team1, home)) break;
    // The result belongs to the day just played and must not carry over to a day off.
    won = GameTeam::NotSet;
  }

  // The round has just passed the last match day, so the final table is settled here.
  if (next == season.rounds + 1) {
    std::vector<TeamDefinition*> sorted;
    if (season.isEM()) {
      int32_t myGroup = -1;
      // The knock-out set-up sorts every group again with the same result,
      // so only a championship without one needs the full sort here.
      if (season.KoTeams >= 1) {
        // Teams lie group after group in this list, so index 9 with 4 teams per group is group 2,
        // counted from 0.
        const int index = IndexOf(season.groupPhase.groupPhaseTeams, team1);
        const int32_t perGroup = season.groupPhase.teamsPerGroup;
        if (index >= 0 && perGroup > 0 && index / perGroup < season.groupPhase.groups)
          myGroup = index / perGroup;
      } else {
        sortSeasonEM(season, team1, myGroup);
      }
      sorted = sortGroupEM(season, team1, myGroup);
    } else {
      sorted = sortSeason(season, team1);
    }
    const int index = IndexOf(sorted, team1);
    // A team missing from the table gets the place after the last one.
    const auto place = static_cast<int32_t>(index >= 0 ? index + 1 : sorted.size() + 1);
    SeasonManagerKeys::SaveSeason(season, K::SeasonLastFinishingRank, place);
    if (season.KoTeams >= 1) {
      if (season.isEM())
        initKO_EM(season, team1);
      else
        initKO(season, team1);
      // Qualification is read from the bracket, so it must follow the set-up that fills it.
      const bool qualified = teamInAnySlot(season, team1);
      SeasonManagerKeys::SaveSeason(season, K::SeasonQualifiedKO, qualified ? 1 : 0);
      // Moves the round one past the value that closed the league: with 6 match days it goes from
      // 7 to 8.
      SeasonManagerKeys::SaveSeason(season, K::SeasonRound, season.rounds + 2);
      // A user who missed the bracket has no match to enter, so simuKO is called at once without a
      // result.
      if (!qualified) simuKO(season, team1, team2, GameTeam::NotSet, true, 0, 0);
    } else {
      saveProgress(season);
      // Without a knock-out phase the league place itself decides the trophy.
      if (team1 && place >= 1 && place <= 3) saveTrophy(season, *team1, TrophyForPlace(place));
    }
  }
  persist();
}

// Plays one league match day: walks the team list, pairs each team with its opponent of the day
// and books the match once. The user's match takes the given result, the others are drawn at
// random.
void SeasonManager::simuRR(const SeasonDefinition& season, const TeamDefinition* selectedTeam1,
                           GameTeam won) {
  const int32_t r = SeasonManagerKeys::LoadSeason(season, K::SeasonRound);
  PairedFlags paired;
  for (TeamDefinition* team : season.teams) {
    if (!team || paired.test(team)) continue;
    bool home = true;
    TeamDefinition* opponent = dayOpponent(season, team, r, home);
    // A team without an opponent has a day off; its games and points stay as they are.
    if (!opponent) continue;
    // Flagging both sides keeps the match from being booked again when the loop reaches the
    // opponent.
    paired.set(team);
    paired.set(opponent);
    updateMatchStats(season, selectedTeam1, won, team, opponent);
  }
  // Raised once all pairs are booked; simuRound reads this value back to decide whether to go on.
  SeasonManagerKeys::SaveSeason(season, K::SeasonRound, r + 1);
}

// Same as simuRR, but walks the four places of each group instead of the team list, since the
// championship's fixtures run within groups.
void SeasonManager::simuRR_EM(const SeasonDefinition& season, const TeamDefinition* selectedTeam1,
                              GameTeam won) {
  const int32_t r = SeasonManagerKeys::LoadSeason(season, K::SeasonRound);
  PairedFlags paired;
  for (int32_t g = 0; g < season.groupPhase.groups; ++g)
    for (int32_t p = 0; p < 4; ++p) {
      TeamDefinition* team = season.GetGroupPhaseTeam(g, p);
      if (!team || paired.test(team)) continue;
      bool home = true;
      TeamDefinition* opponent = dayOpponent(season, team, r, home);
      if (!opponent) continue;
      paired.set(team);
      paired.set(opponent);
      updateMatchStats(season, selectedTeam1, won, team, opponent);
    }
  SeasonManagerKeys::SaveSeason(season, K::SeasonRound, r + 1);
}

// Settles one match and adds it to both teams' stored tallies. A win gives 3 points, a draw 1 and
// a loss none.
void SeasonManager::updateMatchStats(const SeasonDefinition& season,
                                     const TeamDefinition* selectedTeam1, GameTeam won,
                                     const TeamDefinition* team1, const TeamDefinition* team2) {
  if (!team1 || !team2) return;
  // 1: team1 wins, 2: team2 wins, 0: draw.
  int outcome;
  if (SameTeam(team1, selectedTeam1)) {
    // The result is told from the user's side, where Team1 means the user won, so it is turned
    // round when the user is the second team here.
    outcome = won == GameTeam::NotSet ? 0 : won == GameTeam::Team1 ? 1 : 2;
  } else if (SameTeam(team2, selectedTeam1)) {
    outcome = won == GameTeam::NotSet ? 0 : won == GameTeam::Team1 ? 2 : 1;
  } else {
    const float r1 = Random::value();
    const float r2 = Random::value();
    const auto w1 = static_cast<float>(team1->winFactor);
    const auto w2 = static_cast<float>(team2->winFactor);
    // The second team's factor on both sides: only r1 * w1 - r2 * w2 decides.
    const float v1 = r1 * w1 + w2;
    const float v2 = r2 * w2 + w2;
    // The lead must exceed 15, otherwise it is a draw. With factors 80 and 60, draws of 0.5 and
    // 0.4 give 40 - 24 = 16 and a win; 0.5 and 0.5 give 40 - 30 = 10 and a draw.
    outcome = v1 - v2 > 15.0f ? 1 : v2 - v1 > 15.0f ? 2 : 0;
  }

  // Only the values that change are written; a missing value reads 0.
  using S = SeasonManagerKeys;
  for (const TeamDefinition* t : {team1, team2}) {
    const int mine = t == team1 ? 1 : 2;
    S::AddInt(S::Team(season, *t, K::SeasonGames), 1);
    if (outcome == 0) {
      S::AddInt(S::Team(season, *t, K::SeasonPoints), 1);
      S::AddInt(S::Team(season, *t, K::SeasonDraw), 1);
    } else if (outcome == mine) {
      S::AddInt(S::Team(season, *t, K::SeasonPoints), 3);
      S::AddInt(S::Team(season, *t, K::SeasonWon), 1);
    } else {
      S::AddInt(S::Team(season, *t, K::SeasonLost), 1);
    }
  }
  // Keeps the place held before this match, so the next sort can tell how many places were gained.
  // A team with a day off keeps its earlier value.
  for (const TeamDefinition* t : {team1, team2})
    S::SaveTeam(season, *t, K::SeasonRankPast, S::LoadTeam(season, *t, K::SeasonRankCurrent));
}
