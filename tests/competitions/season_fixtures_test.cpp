// Fixture tables, the opponent and home flag of each match day, days off and
// the set-up of a fresh cup.
#include <set>
#include <utility>

#include "season_fixture.h"

using K = SeasonManager::StorageKey;
using Table = std::vector<std::vector<int32_t>>;

namespace {
// Cuts the top left corner out of a table, since the builder may return more rows or columns than
// were asked for. The table must have at least the requested size; nothing here checks it.
Table Rows(const Table& t, int rows, int cols) {
  Table out;
  for (int r = 0; r < rows; ++r) out.emplace_back(t[r].begin(), t[r].begin() + cols);
  return out;
}
}  // namespace

TEST(SeasonFixtureTable, FourAndFiveTeams) {
  // Rows are rounds, columns are teams, and each entry is the opponent's index. The first row {3,
  // 2, 1, 0} therefore pairs 0 with 3 and 1 with 2.
  EXPECT_EQ(Rows(SeasonManager::BuildRoundTable(4, 4), 3, 4),
            (Table{{3, 2, 1, 0}, {2, 3, 0, 1}, {1, 0, 3, 2}}));
  // An entry of -1 is a day off. Row 2, {1, 0, -1, 4, 3}, pairs 0 with 1 and 3 with 4 while team 2
  // rests.
  EXPECT_EQ(Rows(SeasonManager::BuildRoundTable(5, 5), 5, 5), (Table{{-1, 4, 3, 2, 1},
                                                                     {3, -1, 4, 0, 2},
                                                                     {1, 0, -1, 4, 3},
                                                                     {4, 2, 1, -1, 0},
                                                                     {2, 3, 0, 1, -1}}));
}

TEST(SeasonFixtureTable, EveryCyclePairsEveryTwoTeamsOnce) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE("teams " + std::to_string(n));
    const Table t = SeasonManager::BuildRoundTable(n, n);
    const int R = SeasonManager::DistinctRounds(n);
    ASSERT_GE(static_cast<int>(t.size()), R);
    std::set<std::pair<int, int>> pairs;
    for (int r = 0; r < R; ++r) {
      int byes = 0;
      for (int j = 0; j < n; ++j) {
        const int o = t[r][j];
        if (o < 0) {
          ++byes;
          // With an odd number of teams the day off runs down the diagonal: team 0 rests in round
          // 0, team 1 in round 1.
          EXPECT_EQ(j, r) << "team " << j << " sits out round " << r;
          continue;
        }
        ASSERT_LT(o, n);
        ASSERT_NE(o, j);
        EXPECT_EQ(t[r][o], j) << "round " << r << " is not symmetric";
        // Each match appears twice in a row, once from either side, so only the lower index
        // records it. Five teams give 5 x 4 / 2 = 10 pairs.
        if (j < o) {
          EXPECT_TRUE(pairs.insert({j, o}).second) << j << "-" << o << " twice";
        }
      }
      EXPECT_EQ(byes, n % 2);
    }
    EXPECT_EQ(static_cast<int>(pairs.size()), n * (n - 1) / 2);
  }
}

TEST(SeasonFixtureTable, GroupTableIsBuiltForTheGroupSizeAndGrowsToFit) {
  // A group phase larger than the team list must not index past the table.
  const Table t = SeasonManager::BuildRoundTable(4, 2);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(Rows(t, 3, 4), (Table{{3, 2, 1, 0}, {2, 3, 0, 1}, {1, 0, 3, 2}}));
  EXPECT_TRUE(SeasonManager::BuildRoundTable(0, 0).empty());
}

TEST_F(SeasonTest, FourTeamLeagueOverSixRoundsPlaysTheTableTwiceHomeOnEvenDays) {
  auto teams = MakeTeams(4);
  SeasonDefinition& s = MakeSeason("League4", teams, 6, 0);
  TeamDefinition* user = teams[0];
  std::vector<int> opponents, homeDays;
  while (!manager->isSeasonFinished(s)) {
    // The day and the home flag must be read before simuRound, which moves the stored round on.
    const int day = Round(s);
    bool home = false;
    TeamDefinition* opponent = manager->getOpponent(s, user, home);
    ASSERT_NE(opponent, nullptr);
    opponents.push_back(opponent->no);
    if (home) homeDays.push_back(day);
    manager->simuRound(s, user, opponent, GameTeam::Team1, 2, 0);
  }
  // Column 0 of the table reads 3, 2, 1, which are numbers 4, 3 and 2; days 4 to 6 start again at
  // the first row.
  EXPECT_EQ(opponents, (std::vector<int>{4, 3, 2, 4, 3, 2}));
  EXPECT_EQ(homeDays, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(Round(s), 7);
  for (TeamDefinition* t : teams) EXPECT_EQ(TeamValue(s, t, K::SeasonGames), 6) << t->nameTeam;
  // Six wins at three points each.
  EXPECT_EQ(TeamValue(s, user, K::SeasonPoints), 18);
  EXPECT_EQ(manager->getSeasonLastFinishingRank(s), 1);
  EXPECT_EQ(SeasonManager::loadSeasonValue(s, K::ProgressCompleted), 1);
  SeasonManager::Trophy t1, t2, t3;
  manager->getTrophies(s, *user, t1, t2, t3);
  EXPECT_EQ(t1, SeasonManager::Trophy::Gold);
}

TEST_F(SeasonTest, FiveTeamLeagueSimulatesTheUsersDayOffWithThePreviousDay) {
  auto teams = MakeTeams(5);
  SeasonDefinition& s = MakeSeason("League5", teams, 5, 0);
  // The diagonal rule puts index 2 on its day off in row 2, and match days count from 1.
  TeamDefinition* user = teams[2];  // sits out round index 2, match day 3
  bool home = true;
  TeamDefinition* first = manager->getOpponent(s, user, home);
  ASSERT_NE(first, nullptr);
  manager->simuRound(s, user, first, GameTeam::Team1, 1, 0);  // day 1
  TeamDefinition* second = manager->getOpponent(s, user, home);
  manager->simuRound(s, user, second, GameTeam::Team1, 1, 0);  // day 2, then day 3 at once
  EXPECT_EQ(Round(s), 4);
  TeamDefinition* next = manager->getOpponent(s, user, home);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, teams[1]);  // table row 3, column 2
  EXPECT_EQ(TeamValue(s, user, K::SeasonGames), 2);
  int games = 0;
  for (TeamDefinition* t : teams) games += TeamValue(s, t, K::SeasonGames);
  // Every match adds one game to both of its teams, so 2 matches x 2 teams x 3 days gives 12.
  EXPECT_EQ(games, 3 * 4);  // two matches on each of three days
}

TEST_F(SeasonTest, TeamOutsideTheListReadsColumnZero) {
  auto teams = MakeTeams(4);
  auto stranger = MakeTeams(1, 500, "X");
  SeasonDefinition& s = MakeSeason("League4", teams, 3, 0);
  bool home = true;
  // Column 0 of the first row holds 3, hence teams[3].
  EXPECT_EQ(manager->getOpponent(s, stranger[0], home), teams[3]);
  EXPECT_FALSE(home);  // round 1 is odd
}

TEST_F(SeasonTest, FreshEightTeamCupSeedsTheUserFirstAgainstTheLastByName) {
  auto teams = MakeTeams(8);
  SeasonDefinition& s = MakeSeason("Cup8", teams, 0, 8);
  TeamDefinition* user = teams[4];
  // This call sets up the bracket of a fresh cup, so it has to come before the slots are read.
  EXPECT_TRUE(manager->isKOPhase(s, user));
  EXPECT_EQ(Round(s), 2);
  TeamDefinition *a, *b;
  int32_t w1, w2;
  manager->loadSeasonKO(s, 1, 0, a, b, w1, w2);
  EXPECT_EQ(a, user);
  EXPECT_EQ(b, teams[7]);
  // The rest follow in name order: 2-7, 4-5, 3-6 of the others.
  const std::vector<TeamDefinition*> rest = {teams[0], teams[1], teams[2], teams[3],
                                             teams[5], teams[6], teams[7]};
  struct Slot {
    int x, y, first, second;  // places, 1 = the user
  } slots[] = {{5, 0, 2, 7}, {1, 1, 4, 5}, {5, 1, 3, 6}};
  for (const Slot& sl : slots) {
    manager->loadSeasonKO(s, sl.x, sl.y, a, b, w1, w2);
    // Places start at 2 because the user holds place 1, so place 2 is rest[0]. The slot {5, 0, 2,
    // 7} expects rest[0] against rest[5], which are teams[0] and teams[6].
    EXPECT_EQ(a, rest[sl.first - 2]);
    EXPECT_EQ(b, rest[sl.second - 2]);
  }
  bool home = false;
  EXPECT_EQ(manager->getOpponent(s, user, home), teams[7]);
  EXPECT_TRUE(home);
  EXPECT_FALSE(manager->isSeasonFinished(s));
}

TEST_F(SeasonTest, TeamNumbersBeyondTheFlagArrayStillPlayOncePerDay) {
  auto teams = MakeTeams(4, 1500);
  SeasonDefinition& s = MakeSeason("League4Big", teams, 3, 0);
  bool home = true;
  // The numbers run from 1500 to 1503. Exactly one game each shows that large numbers neither skip
  // a team nor let it play twice on the same day.
  manager->simuRound(s, teams[0], manager->getOpponent(s, teams[0], home), GameTeam::Team1, 1, 0);
  for (TeamDefinition* t : teams) EXPECT_EQ(TeamValue(s, t, K::SeasonGames), 1) << t->nameTeam;
}
