// The standings sort and its tie rules, places gained, the simulated
// round-robin result, the third-placed pick and the name collation.
#include "season_fixture.h"

using K = SeasonManager::StorageKey;

namespace {
// Turns the pointers into names so that a failed comparison prints a readable order instead of
// addresses.
std::vector<std::string> Names(const std::vector<TeamDefinition*>& list) {
  std::vector<std::string> out;
  for (const TeamDefinition* t : list) out.push_back(t->nameTeam);
  return out;
}
}  // namespace

TEST_F(SeasonTest, SortPutsPointsFirstThenTheUsersTeamThenNames) {
  auto teams = MakeTeams(5);
  teams[0]->nameTeam = "Zulu";
  teams[1]->nameTeam = "alpha";
  teams[2]->nameTeam = "Bravo";
  teams[3]->nameTeam = "Yankee";
  teams[4]->nameTeam = "Xray";
  SeasonDefinition& s = MakeSeason("League5", teams, 4, 0);
  // Points are given in creation order, not in the order of the expected table, and user is an
  // index into teams, with -1 for no user.
  struct Case {
    const char* what;
    std::vector<int> points;  // per team
    int user;
    std::vector<std::string> order;
  };
  // In the second row the user's Zulu has 3 points and stays behind alpha and Bravo with 4, but
  // goes ahead of nobody by being the user. In the third row Bravo is the user and level on 4, so
  // it passes alpha, and Xray beats Yankee by 1 point to 0. Putting alpha before Bravo needs an
  // order that ignores letter case.
  const std::vector<Case> cases = {
      {"all level: user first, then names",
       {0, 0, 0, 0, 0},
       0,
       {"Zulu", "alpha", "Bravo", "Xray", "Yankee"}},
      {"one point outweighs user and name",
       {3, 4, 4, 0, 0},
       0,
       {"alpha", "Bravo", "Zulu", "Xray", "Yankee"}},
      {"level with the user", {4, 4, 4, 0, 1}, 2, {"Bravo", "alpha", "Zulu", "Xray", "Yankee"}},
      {"no user", {1, 1, 1, 1, 1}, -1, {"alpha", "Bravo", "Xray", "Yankee", "Zulu"}},
  };
  for (const Case& c : cases) {
    // All rows share one season, so the points of each team are written again for each row and
    // none are left from the row before.
    for (size_t i = 0; i < teams.size(); ++i)
      SeasonManager::saveSeasonTeamValue(s, *teams[i], K::SeasonPoints, c.points[i]);
    const TeamDefinition* user = c.user >= 0 ? teams[c.user] : nullptr;
    EXPECT_EQ(Names(manager->sortSeason(s, user)), c.order) << c.what;
  }
  // The competition's own list keeps its order.
  EXPECT_EQ(s.teams[0]->nameTeam, "Zulu");
}

TEST_F(SeasonTest, SortCopiesStandingsAndStoresPlacesAndPlacesGained) {
  auto teams = MakeTeams(3);
  SeasonDefinition& s = MakeSeason("League3", teams, 3, 0);
  SeasonManager::saveSeasonTeamValue(s, *teams[2], K::SeasonPoints, 3);
  SeasonManager::saveSeasonTeamValue(s, *teams[2], K::SeasonWon, 1);
  SeasonManager::saveSeasonTeamValue(s, *teams[2], K::SeasonGames, 1);
  SeasonManager::saveSeasonTeamValue(s, *teams[2], K::SeasonRankPast, 3);
  SeasonManager::saveSeasonTeamValue(s, *teams[0], K::SeasonRankPast, 1);
  // The test has written only to the season's stored values so far. The sort is what brings them
  // into the fields of the team objects, so those fields are read after it.
  auto sorted = manager->sortSeason(s, nullptr);
  ASSERT_EQ(sorted[0], teams[2]);
  EXPECT_EQ(teams[2]->points, 3);
  EXPECT_EQ(teams[2]->won, 1);
  EXPECT_EQ(teams[2]->games, 1);
  // Places gained are the past place minus the new one: 3 - 1 = 2 for a climb and 1 - 2 = -1 for a
  // drop. A team with no stored past place gets 0, although it ends third here.
  EXPECT_EQ(teams[2]->rankRelative, 2);   // third to first
  EXPECT_EQ(teams[0]->rankRelative, -1);  // first to second
  EXPECT_EQ(teams[1]->rankRelative, 0);   // no place before
  // Stored places count from 1 while the list counts from 0, hence p + 1.
  for (int p = 0; p < 3; ++p) EXPECT_EQ(TeamValue(s, sorted[p], K::SeasonRankCurrent), p + 1);
}

TEST_F(SeasonTest, SimulatedLeagueMatchFollowsTheWinFactorsAndTheDraws) {
  auto teams = MakeTeams(2);
  teams[0]->winFactor = 50;
  teams[1]->winFactor = 40;
  SeasonDefinition& s = MakeSeason("League2", teams, 1, 0);
  int outcomes[3] = {0, 0, 0};
  for (int seed = 0; seed < 200; ++seed) {
    // The two draws are taken in advance and the generator is then set back to the same seed, so
    // the match sees the same numbers. This relies on the match drawing first for the first team
    // and then for the second, with no other draw before them.
    Random::InitState(seed);
    const float r1 = Random::value();
    const float r2 = Random::value();
    const float d = r1 * 50 - r2 * 40;
    // A win needs a lead of more than 15. Draws of 0.9 and 0.5 give 45 - 20 = 25, a win for the
    // first team; 0.5 and 0.5 give 25 - 20 = 5, a draw; 0.1 and 0.8 give 5 - 32 = -27, a win for
    // the second.
    const int expected = d > 15 ? 1 : -d > 15 ? 2 : 0;
    // Without the reset the points and games of earlier seeds would add up, and neither the 3
    // points nor the single game checked below would hold.
    manager->ResetSeason(s);
    Random::InitState(seed);
    manager->updateMatchStats(s, nullptr, GameTeam::NotSet, teams[0], teams[1]);
    const int p1 = TeamValue(s, teams[0], K::SeasonPoints);
    const int p2 = TeamValue(s, teams[1], K::SeasonPoints);
    const int got = p1 == 3 ? 1 : p2 == 3 ? 2 : 0;
    ASSERT_EQ(got, expected) << "seed " << seed << " r1 " << r1 << " r2 " << r2;
    ++outcomes[got];
    EXPECT_EQ(TeamValue(s, teams[0], K::SeasonGames), 1);
    // Looks at the loser: team 0 if the second team won, otherwise team 1. In a draw team 1 is
    // read too, and must have no defeat.
    EXPECT_EQ(TeamValue(s, teams[got == 2 ? 0 : 1], K::SeasonLost), got == 0 ? 0 : 1);
  }
  // Makes sure the 200 seeds really reached a draw and a win for either side, so that no branch of
  // the rule went untried.
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[1], 0);
  EXPECT_GT(outcomes[2], 0);
}

TEST_F(SeasonTest, UsersMatchTakesTheGivenResultFromEitherSide) {
  auto teams = MakeTeams(2);
  SeasonDefinition& s = MakeSeason("League2", teams, 1, 0);
  struct Case {
    // Team1 stands for the user's side here, whichever argument the user's team is passed as: it
    // brings the user 3 points both with userFirst true and with it false.
    GameTeam won;
    bool userFirst;
    int userPoints, otherPoints;
  } cases[] = {{GameTeam::Team1, true, 3, 0},  {GameTeam::Team2, true, 0, 3},
               {GameTeam::NotSet, true, 1, 1}, {GameTeam::Team1, false, 3, 0},
               {GameTeam::Team2, false, 0, 3}, {GameTeam::NotSet, false, 1, 1}};
  for (const Case& c : cases) {
    manager->ResetSeason(s);
    // Written after the reset and before the match, so the check at the end can see this 2 handed
    // on as the past place.
    SeasonManager::saveSeasonTeamValue(s, *teams[0], K::SeasonRankCurrent, 2);
    TeamDefinition* user = teams[0];
    manager->updateMatchStats(s, user, c.won, c.userFirst ? user : teams[1],
                              c.userFirst ? teams[1] : user);
    EXPECT_EQ(TeamValue(s, user, K::SeasonPoints), c.userPoints);
    EXPECT_EQ(TeamValue(s, teams[1], K::SeasonPoints), c.otherPoints);
    EXPECT_EQ(TeamValue(s, user, K::SeasonRankPast), 2);
  }
}

TEST_F(SeasonTest, ThirdPlacedPickPrefersPointsThenTheUserAndPassesOverPickedTeams) {
  // Three groups of four; places 3 are the teams at index 2, 6, 10.
  auto teams = MakeTeams(12);
  std::vector<TeamDefinition*> sorted = teams;
  auto third = [&](int g) { return teams[g * 4 + 2]; };
  third(0)->points = 4;
  third(1)->points = 5;
  third(2)->points = 5;
  // Two thirds are level on 5 points and there is no user, so the earlier one in the list, index
  // 6, comes before index 10.
  EXPECT_EQ(SeasonManager::GetGroupRank(sorted, 0, 1, 2, nullptr, 3), third(1));
  EXPECT_EQ(third(1)->points, 0);  // passed over by the next pick
  EXPECT_EQ(SeasonManager::GetGroupRank(sorted, 0, 1, 2, nullptr, 3), third(2));
  // A pick sets the points of the chosen team to 0, so both teams get their 5 points back before
  // the next question.
  third(1)->points = 5;
  third(2)->points = 5;
  EXPECT_EQ(SeasonManager::GetGroupRank(sorted, 0, 1, 2, third(2), 3), third(2));
  third(0)->points = 5;
  third(1)->points = 4;
  third(2)->points = 5;
  EXPECT_EQ(SeasonManager::GetGroupRank(sorted, 0, 1, 2, third(1), 3), third(0))
      << "the user's team only wins a tie with the chosen team";
  // Zero-point thirds (fewer match days): an exclusion list keeps picks distinct.
  for (int g = 0; g < 3; ++g) third(g)->points = 0;
  std::vector<const TeamDefinition*> picked;
  // Three picks leave three entries only if no pick came twice. With all points at 0 already,
  // setting them to 0 could not mark a team as taken.
  std::set<const TeamDefinition*> got;
  for (int i = 0; i < 3; ++i)
    got.insert(SeasonManager::GetGroupRank(sorted, 0, 1, 2, nullptr, 3, &picked));
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(SeasonManager::GetGroupRank(sorted, 5, 1), nullptr);  // beyond the list
}

TEST(SeasonNameCollation, FallbackIgnoresLetterCaseAndAnUnknownLocaleFallsBack) {
  EXPECT_TRUE(SeasonManager::SetNameCollation("C"));
  // By plain character codes a small a comes after a capital B, so this holds only when letter
  // case is ignored.
  EXPECT_TRUE(SeasonManager::NameLess("alpha", "Beta"));
  EXPECT_TRUE(SeasonManager::NameLess("Beta", "gamma"));
  // Names that differ only in case may come in either order or count as equal, but must not each
  // be less than the other, since a sort needs a consistent order.
  EXPECT_FALSE(SeasonManager::NameLess("beta", "Beta") && SeasonManager::NameLess("Beta", "beta"));
  // With case ignored, Ab is the beginning of abc, and the shorter name comes first.
  EXPECT_TRUE(SeasonManager::NameLess("Ab", "abc"));
  // A refused locale is reported by the return value, yet names can still be compared afterwards.
  EXPECT_FALSE(SeasonManager::SetNameCollation("xx_NOWHERE.UTF-8"));
  EXPECT_TRUE(SeasonManager::NameLess("alpha", "Beta"));
  SeasonDefinition s;
  TeamDefinition a, b, c;
  a.nameTeam = "delta";
  b.nameTeam = "Charlie";
  c.nameTeam = "echo";
  s.teams = {&a, &b, &c};
  SeasonManager::SortTeamsByName(s);
  EXPECT_EQ(s.teams, (std::vector<TeamDefinition*>{&b, &a, &c}));
  // The collation is set by a static call and would carry over into later tests of the same
  // process, so the test does not leave its own choice in place.
  SeasonManager::SetNameCollation(nullptr);
}
