// The knock-out phase: simulated scores, series in step, the phase played out
// after the user's exit, the bracket's advance and final places.
#include <map>
#include <set>

#include "season_fixture.h"

using K = SeasonManager::StorageKey;

namespace {
// One bracket slot as stored: two teams, the games each has won in the series, and the scores as
// text. Null teams mean the slot has not been drawn.
struct Slot {
  TeamDefinition *t1 = nullptr, *t2 = nullptr;
  int32_t w1 = 0, w2 = 0;
  std::string scores;
};

Slot Load(SeasonManager* m, const SeasonDefinition& s, int x, int y) {
  Slot sl;
  m->loadSeasonKO(s, x, y, sl.t1, sl.t2, sl.w1, sl.w2);
  sl.scores = m->loadSeasonKOscores(s, x, y);
  return sl;
}

// Turns the stored score text back into pairs. For "2 : 1,  3 : 0" the first read consumes five
// characters, the separator three more, and the second read starts at the 3. Parsing stops at the
// first text that does not fit, so an empty string gives an empty list.
std::vector<std::pair<int, int>> ParseScores(const std::string& text) {
  std::vector<std::pair<int, int>> out;
  size_t pos = 0;
  while (pos < text.size()) {
    int a = 0, b = 0, used = 0;
    // %n stores how many characters were consumed and is not counted in the return value, so a
    // full match returns 2.
    if (std::sscanf(text.c_str() + pos, "%d : %d%n", &a, &b, &used) != 2) break;
    out.emplace_back(a, b);
    pos += used;
    if (text.compare(pos, 3, ",  ") == 0) pos += 3;
  }
  return out;
}
}  // namespace

TEST_F(SeasonTest, SimulatedKnockoutGamesEndOneZeroTwoZeroTwoOneOrThreeOne) {
  std::set<std::pair<int, int>> seen;
  for (int seed = 0; seed < 40; ++seed) {
    Random::InitState(seed);
    // Each seed gets its own block of sixteen numbers, 1 to 16, then 17 to 32, so no run reads
    // team records left by another.
    auto teams = MakeTeams(16, 1 + seed * 16);
    SeasonDefinition& s = MakeSeason("Cup16_" + std::to_string(seed), teams, 0, 16, 3);
    ASSERT_TRUE(manager->isKOPhase(s, teams[0]));
    // The user leaves at once: every game of the phase is simulated.
    bool home = true;
    // In a best of three, two defeats put the user out, and the second call then plays the rest of
    // the bracket.
    manager->simuRound(s, teams[0], manager->getOpponent(s, teams[0], home), GameTeam::Team2, 0, 1);
    manager->simuRound(s, teams[0], manager->getOpponent(s, teams[0], home), GameTeam::Team2, 0, 1);
    ASSERT_TRUE(manager->isKOFinished(s));
    // The scan covers the whole 7 by 4 grid. Slots the bracket does not use have no scores and no
    // wins, so they pass the count check as 0 = 0.
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 4; ++y) {
        const Slot sl = Load(manager, s, x, y);
        for (auto [a, b] : ParseScores(sl.scores)) {
          // The user's own scores come from the two calls above, not from the simulation, so they
          // are left out.
          if (sl.t1 == teams[0] || sl.t2 == teams[0]) continue;
          // The larger number goes first, so 0 : 1 and 1 : 0 count as the same result.
          seen.insert({std::max(a, b), std::min(a, b)});
        }
        const std::vector<std::pair<int, int>> games = ParseScores(sl.scores);
        EXPECT_EQ(static_cast<int>(games.size()), sl.w1 + sl.w2);
      }
  }
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 0}, {2, 0}, {2, 1}, {3, 1}}));
}

TEST_F(SeasonTest, BestOfThreeSeriesProgressInStepWithTheUsers) {
  auto teams = MakeTeams(8);
  SeasonDefinition& s = MakeSeason("Cup8", teams, 0, 8, 3);
  TeamDefinition* user = teams[0];
  bool home = true;
  TeamDefinition* opponent = manager->getOpponent(s, user, home);
  manager->simuRound(s, user, opponent, GameTeam::Team1, 2, 1);
  // These four slots are the quarter-finals of an eight-team bracket. Their winners meet in (2, 0)
  // and (4, 0), and the final is (3, 0).
  for (auto [x, y] : {std::pair{1, 0}, {5, 0}, {1, 1}, {5, 1}}) {
    const Slot sl = Load(manager, s, x, y);
    EXPECT_EQ(sl.w1 + sl.w2, 1) << x << "," << y;
  }
  EXPECT_EQ(Load(manager, s, 1, 0).scores, "2 : 1");
  EXPECT_EQ(Load(manager, s, 1, 0).w1, 1);
  EXPECT_EQ(Load(manager, s, 2, 0).t1, nullptr);  // not drawn yet
  EXPECT_EQ(Load(manager, s, 4, 0).t1, nullptr);

  // Game 2 wins the series: the other series finish and the semi-finals are drawn.
  manager->simuRound(s, user, opponent, GameTeam::Team1, 3, 0);
  for (auto [x, y] : {std::pair{1, 0}, {5, 0}, {1, 1}, {5, 1}}) {
    const Slot sl = Load(manager, s, x, y);
    // A best of three needs two wins, so a series standing at 1:1 must have been given its third
    // game in the same call.
    EXPECT_TRUE(sl.w1 == 2 || sl.w2 == 2) << x << "," << y;
  }
  EXPECT_EQ(Load(manager, s, 1, 0).scores, "2 : 1,  3 : 0");
  const Slot semi = Load(manager, s, 2, 0);
  EXPECT_EQ(semi.t1, user);
  EXPECT_NE(semi.t2, nullptr);
  EXPECT_NE(Load(manager, s, 4, 0).t1, nullptr);
  EXPECT_EQ(manager->getOpponent(s, user, home), semi.t2);
}

TEST_F(SeasonTest, UserOutInTheQuarterFinalPlaysThePhaseToTheFinal) {
  auto teams = MakeTeams(8);
  SeasonDefinition& s = MakeSeason("Cup8", teams, 0, 8);
  TeamDefinition* user = teams[0];
  bool home = true;
  TeamDefinition* opponent = manager->getOpponent(s, user, home);
  manager->simuRound(s, user, opponent, GameTeam::NotSet, 1, 1);  // a draw counts as a loss
  EXPECT_TRUE(manager->isKOFinished(s));
  EXPECT_TRUE(manager->isSeasonFinished(s));
  const Slot quarter = Load(manager, s, 1, 0);
  // The user is seeded into the first place of the slot, so w2 is the opponent's win. It is
  // credited although the stored score stays level.
  EXPECT_EQ(quarter.w2, 1);
  EXPECT_EQ(quarter.scores, "1 : 1");
  // Knock-out rounds count from the bracket's own first round, so the quarter-final is round 1
  // here. Going out that early gives 999 instead of a real place.
  EXPECT_EQ(manager->getSeasonLastFinishingKORound(s), 1);
  EXPECT_EQ(manager->getSeasonLastFinishingRank(s), 999);
  std::string text;
  EXPECT_EQ(manager->GetSeasonResult(s, text), 999);
  EXPECT_EQ(text, "CONGRATULATIONS ... KO ROUND REACHED: QUARTERFINALS");
  EXPECT_EQ(SeasonManager::loadSeasonValue(s, K::ProgressCompleted), 1);
}

TEST_F(SeasonTest, NextKORoundOnAFilledFinalWritesNothing) {
  auto teams = MakeTeams(8);
  SeasonDefinition& s = MakeSeason("Cup8", teams, 0, 8);
  // With a best of one, a single win decides each semi-final. The final is filled by hand with two
  // teams that won neither, so an overwrite would show.
  manager->saveSeasonKO(s, 2, 0, teams[0], teams[1], 1, 0);
  manager->saveSeasonKO(s, 4, 0, teams[2], teams[3], 0, 1);
  manager->saveSeasonKO(s, 3, 0, teams[4], teams[5], 0, 0);
  // A copy of the whole property list is compared afterwards, which catches a write to any key,
  // not just to the final.
  const GameEnginePropertyList before = GameEngineStorage::Instance()->plist;
  EXPECT_FALSE(manager->nextKORound(s));
  EXPECT_TRUE(GameEngineStorage::Instance()->plist == before);
  const Slot final = Load(manager, s, 3, 0);
  EXPECT_EQ(final.t1, teams[4]);
  EXPECT_EQ(final.t2, teams[5]);
  // An empty final with both semi-finals decided is drawn; undecided: true, nothing written.
  manager->saveSeasonKO(s, 3, 0, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(manager->nextKORound(s));
  // The winner of (2, 0) takes the first place of the final and the winner of (4, 0) the second.
  // The latter was saved as 0:1, so teams[3] goes through.
  EXPECT_EQ(Load(manager, s, 3, 0).t1, teams[0]);
  EXPECT_EQ(Load(manager, s, 3, 0).t2, teams[3]);
  manager->saveSeasonKO(s, 3, 0, nullptr, nullptr, 0, 0);
  manager->saveSeasonKO(s, 4, 0, teams[2], teams[3], 0, 0);
  EXPECT_TRUE(manager->nextKORound(s));
  EXPECT_EQ(Load(manager, s, 3, 0).t1, nullptr);
}

TEST_F(SeasonTest, EveryRoundHalvesTheFieldAndTheFinalsWinnerIsFirst) {
  for (int seed = 0; seed < 30; ++seed) {
    Random::InitState(1000 + seed);
    // Odd seeds play with 8 knock-out teams and even seeds with 16, always with four more teams in
    // the league than can qualify. Numbers step by 30 per seed, more than the 20 teams of the
    // larger field, so the blocks never overlap.
    const int ko = seed % 2 ? 8 : 16;
    auto teams = MakeTeams(ko + 4, 1 + seed * 30);
    SeasonDefinition& s =
        MakeSeason("LeagueKO_" + std::to_string(seed), teams, 3, ko, seed % 3 ? 1 : 3);
    TeamDefinition* user = teams[seed % teams.size()];
    for (int m = 0; m < 40 && !manager->isSeasonFinished(s); ++m) {
      bool home = true;
      TeamDefinition* opp = manager->getOpponent(s, user, home);
      // Mixed results let the user leave at different stages, so both the played and the simulated
      // ways through the bracket are covered.
      const GameTeam won = Random::value() < 0.6f ? GameTeam::Team1 : GameTeam::Team2;
      manager->simuRound(s, user, opp, won, won == GameTeam::Team1 ? 1 : 0,
                         won == GameTeam::Team1 ? 0 : 1);
    }
    ASSERT_TRUE(manager->isSeasonFinished(s)) << "seed " << seed;
    const int start = SeasonManager::KOStartIndex(s);
    const int need = SeasonManager::KOWinsNeeded(s);
    // Teams per round: columns in visiting order, pairs of the two halves.
    std::vector<std::set<int>> field;
    // Two neighbouring entries of kKOColumns are the two halves of one round. The last entry
    // stands alone as the final, which is why the inner loop is capped at 7.
    for (int i = start; i < 7; i += 2) {
      std::set<int> teamsInRound;
      for (int c = i; c < std::min(i + 2, 7); ++c)
        for (int y = 0; y < SeasonManager::kKORows[c]; ++y) {
          const Slot sl = Load(manager, s, SeasonManager::kKOColumns[c], y);
          ASSERT_TRUE(sl.t1 && sl.t2);
          EXPECT_TRUE(sl.w1 == need || sl.w2 == need);
          // The insert fails if a team already stands in another slot of the same round.
          EXPECT_TRUE(teamsInRound.insert(sl.t1->no).second);
          EXPECT_TRUE(teamsInRound.insert(sl.t2->no).second);
        }
      field.push_back(teamsInRound);
    }
    for (size_t r = 0; r < field.size(); ++r)
      EXPECT_EQ(static_cast<int>(field[r].size()), ko >> r) << "seed " << seed << " round " << r;
    const Slot final = Load(manager, s, 3, 0);
    int32_t rank = 0;
    manager->getBestKORound(s, final.w1 == need ? final.t1 : final.t2, rank);
    EXPECT_EQ(rank, 1);
    manager->getBestKORound(s, final.w1 == need ? final.t2 : final.t1, rank);
    EXPECT_EQ(rank, 2);
  }
}

TEST_F(SeasonTest, LeagueFinishOutsideTheKnockoutPlacesEndsTheCompetition) {
  auto teams = MakeTeams(10);
  SeasonDefinition& s = MakeSeason("League10KO", teams, 9, 8);
  TeamDefinition* user = teams[0];
  for (TeamDefinition* t : teams) t->winFactor = 40;
  user->winFactor = 40;
  // Ten teams over nine rounds meet once each, so the user loses to every other team. The limit of
  // 9 stops the loop at the end of the league.
  PlayOut(s, user, GameTeam::Team2, 9);
  EXPECT_EQ(SeasonManager::loadSeasonValue(s, K::SeasonQualifiedKO), 0);
  EXPECT_FALSE(manager->qualifiedForKOphase(s));
  EXPECT_TRUE(manager->isKOFinished(s));
  EXPECT_TRUE(manager->isSeasonFinished(s));
  // The round ends at the league rounds plus 2, just as a cup without league rounds stands at 2
  // once its bracket is set up.
  EXPECT_EQ(Round(s), 11);
  // The phase was played out all the same.
  TeamDefinition *a, *b;
  int32_t w1, w2;
  manager->loadSeasonKO(s, 3, 0, a, b, w1, w2);
  EXPECT_TRUE(a && b && (w1 == 1 || w2 == 1));
  std::string text;
  const int32_t place = manager->GetSeasonResult(s, text);
  EXPECT_EQ(place, 10);  // nine defeats: last
  EXPECT_EQ(text, "SORRY, NOT QUALIFIED FOR KO ROUNDS ... YOUR RANK: 10");
}

TEST_F(SeasonTest, BracketThatCannotAdvanceEndsWithAnErrorInsteadOfSpinning) {
  // Content breaking the rules: a 16-team phase with 12 teams.
  auto teams = MakeTeams(12);
  SeasonDefinition& s = MakeSeason("Broken", teams, 1, 16);
  LogCapture log;
  // The phase never reports an end, so the small limit is what finishes this loop.
  PlayOut(s, teams[11], GameTeam::Team2, 3);
  EXPECT_TRUE(log.Contains("SeasonManager: the knock-out phase of Broken cannot advance"));
  EXPECT_FALSE(manager->isKOFinished(s));
}

TEST_F(SeasonTest, ChampionshipBracketHoldsSixteenDistinctTeamsInTheFixedOrder) {
  for (int rounds : {3, 2}) {
    for (int seed = 0; seed < 15; ++seed) {
      Random::InitState(77 + seed);
      SeasonDefinition& s = MakeChampionship(rounds);
      s.assetName = "SeasonEM";
      // Factors lie between 20 and 59; number 101 gives 20 + 707 % 40 = 47. As 7 and 40 share no
      // divisor, the 24 consecutive numbers get 24 different factors.
      for (TeamDefinition* t : s.teams) t->winFactor = 20 + (t->no * 7) % 40;
      TeamDefinition* user = s.teams[seed];
      // Every championship reuses the same asset name and team numbers, so the progress of the
      // previous seed has to be cleared first.
      manager->ResetSeason(s);
      for (int day = 0; day < rounds; ++day) {
        bool home = true;
        TeamDefinition* opp = manager->getOpponent(s, user, home);
        ASSERT_NE(opp, nullptr);
        // Winning every group match makes sure the user qualifies, which the check below depends
        // on.
        manager->simuRound(s, user, opp, GameTeam::Team1, 1, 0);
      }
      ASSERT_EQ(SeasonManager::loadSeasonValue(s, K::SeasonQualifiedKO), 1);
      std::set<int> numbers;
      // Columns 0 and 6 hold the round of the last 16: eight slots with two teams each.
      for (int x : {0, 6})
        for (int y = 0; y < 4; ++y) {
          const Slot sl = Load(manager, s, x, y);
          ASSERT_TRUE(sl.t1 && sl.t2);
          numbers.insert(sl.t1->no);
          numbers.insert(sl.t2->no);
        }
      EXPECT_EQ(numbers.size(), 16u) << "rounds " << rounds << " seed " << seed;
      int32_t group = -1;
      auto sorted = manager->sortSeasonEM(s, user, group);
      // Groups are cut from the team list in blocks of four, so the user at index 14 plays in
      // group 3.
      EXPECT_EQ(group, seed / 4);
      // GetGroupRank takes the group from 0 but the place from 1.
      EXPECT_EQ(Load(manager, s, 6, 2).t1, SeasonManager::GetGroupRank(sorted, 0, 1));  // A1
      EXPECT_EQ(Load(manager, s, 0, 0).t1, SeasonManager::GetGroupRank(sorted, 0, 2));  // A2
      EXPECT_EQ(Load(manager, s, 0, 0).t2, SeasonManager::GetGroupRank(sorted, 2, 2));  // C2
      EXPECT_EQ(Load(manager, s, 6, 3).t2, SeasonManager::GetGroupRank(sorted, 5, 2));  // F2
    }
  }
}

// Content the check refuses (series of 10001 games) still plays out after the
// user's exit: a loop of match days, not one nested call per day, so no deep stack.
TEST_F(SeasonTest, VeryLongSeriesPlayOutAfterTheUsersExit) {
  auto teams = MakeTeams(16);
  SeasonDefinition& s = MakeSeason("Marathon", teams, 0, 16, 10001);
  TeamDefinition* user = teams[0];
  ASSERT_TRUE(manager->isKOPhase(s, user));
  const int32_t need = SeasonManager::KOWinsNeeded(s);
  // More than half of 10001 games: 10001 / 2 + 1 = 5001.
  ASSERT_EQ(need, 5001);
  // The user's series is lost already; the other fifteen are all still to play.
  TeamDefinition *a, *b;
  int32_t wa, wb;
  manager->loadSeasonKO(s, 0, 0, a, b, wa, wb);
  ASSERT_TRUE(a == user || b == user);
  // The user may stand on either side of the slot, so the lost series is written according to
  // where the user was found.
  manager->saveSeasonKO(s, 0, 0, a, b, a == user ? 0 : need, a == user ? need : 0);
  manager->simuKO(s, user, nullptr, GameTeam::NotSet, true, 0, 0);
  EXPECT_TRUE(manager->isKOFinished(s));
  int series = 0;
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 4; ++y) {
      const Slot sl = Load(manager, s, x, y);
      if (!sl.t1) continue;
      ++series;
      EXPECT_EQ(std::max(sl.w1, sl.w2), need) << x << "," << y;
      EXPECT_LT(std::min(sl.w1, sl.w2), need);
      // The user's series was saved as bare wins without scores, so its text cannot match its win
      // count.
      if (x != 0 || y != 0) {
        EXPECT_EQ(static_cast<int>(ParseScores(sl.scores).size()), sl.w1 + sl.w2);
      }
    }
  // A full bracket of sixteen has 8 + 4 + 2 + 1 series.
  EXPECT_EQ(series, 15);
}

// Past any bound a bracket can need, the phase stops with its error line.
TEST_F(SeasonTest, KnockoutDaysAreBoundedForAnyLengthOfSeries) {
  auto teams = MakeTeams(8);
  // The largest 32-bit int as series length puts the winning count far beyond the day limit, so
  // the open series cannot be decided.
  SeasonDefinition& s = MakeSeason("Endless", teams, 0, 8, 2147483647);
  TeamDefinition* user = teams[0];
  ASSERT_TRUE(manager->isKOPhase(s, user));
  TeamDefinition *a, *b;
  int32_t wa, wb;
  manager->loadSeasonKO(s, 1, 0, a, b, wa, wb);
  ASSERT_TRUE(a == user || b == user);
  const int32_t need = SeasonManager::KOWinsNeeded(s);
  manager->saveSeasonKO(s, 1, 0, a, b, a == user ? 0 : need, a == user ? need : 0);
  LogCapture log;
  manager->simuKO(s, user, nullptr, GameTeam::NotSet, true, 0, 0);
  EXPECT_EQ(log.Count("SeasonManager: the knock-out phase of Endless cannot advance"), 1);
  EXPECT_FALSE(manager->isKOFinished(s));
  const Slot other = Load(manager, s, 1, 1);
  // An open series gets one game per simulated day, so its total number of games equals the number
  // of days played before the stop.
  EXPECT_EQ(other.w1 + other.w2, SeasonManager::kKOMaxDays);
}
