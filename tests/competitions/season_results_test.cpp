// Trophies, the global records (matches won, leaderboard score, game
// progress), the result texts, the reset and the championship run.
#include "season_fixture.h"

using K = SeasonManager::StorageKey;
using T = SeasonManager::Trophy;

TEST_F(SeasonTest, TrophyListKeepsTheBestThreeAndCountsEachKind) {
  auto teams = MakeTeams(1);
  SeasonDefinition& s = MakeSeason("Cup", teams, 0, 8);
  GameModeDefinition mode;
  mode.assetName = "GameModeQuickGame";
  mode.gameSettingsStorageKeyPrefix = "QuickGame";
  struct Case {
    std::vector<T> before;
    T add;
    std::vector<T> after;
  };
  // A new trophy is sorted in by value and the fourth is dropped. Silver added to gold and bronze
  // pushes the bronze to third place, while silver added to three golds leaves the list as it was.
  const std::vector<Case> cases = {
      {{T::Gold, T::Bronze, T::None}, T::Silver, {T::Gold, T::Silver, T::Bronze}},
      {{T::Gold, T::Bronze, T::None}, T::Bronze, {T::Gold, T::Bronze, T::Bronze}},
      {{T::Gold, T::Gold, T::Gold}, T::Silver, {T::Gold, T::Gold, T::Gold}},
      {{T::None, T::None, T::None}, T::Bronze, {T::Bronze, T::None, T::None}},
      {{T::Silver, T::Bronze, T::Bronze}, T::Gold, {T::Gold, T::Silver, T::Bronze}},
  };
  const TeamDefinition& team = *teams[0];
  for (const Case& c : cases) {
    const K keys[] = {K::Trophy1, K::Trophy2, K::Trophy3};
    for (int i = 0; i < 3; ++i) {
      // The same starting list is written for the season and for the game mode, so both overloads
      // of saveTrophy are held to the same result.
      SeasonManager::saveSeasonTeamValue(s, team, keys[i], static_cast<int32_t>(c.before[i]));
      SeasonManager::saveGamemodeTeamValue(mode, team, keys[i], static_cast<int32_t>(c.before[i]));
    }
    manager->saveTrophy(s, team, c.add);
    manager->saveTrophy(mode, team, c.add);
    std::vector<T> got(3), gotMode(3);
    manager->getTrophies(s, team, got[0], got[1], got[2]);
    manager->getTrophies(mode, team, gotMode[0], gotMode[1], gotMode[2]);
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(gotMode, c.after);
  }
  int32_t gold, silver, bronze;
  manager->getTrophiesCount(s, gold, silver, bronze);
  // The counters follow the awards, not the three places. The five cases add silver, bronze,
  // silver, bronze and gold, so the silver that found no place among three golds is counted too.
  EXPECT_EQ(std::vector<int>({gold, silver, bronze}), std::vector<int>({1, 2, 2}));
  manager->getTrophiesCount(mode, gold, silver, bronze);
  EXPECT_EQ(std::vector<int>({gold, silver, bronze}), std::vector<int>({1, 2, 2}));
  EXPECT_EQ(SeasonManager::loadValue(K::GamesWon), 0);
  // Five cases with two saves each make at least ten calls of the persist handler.
  EXPECT_GE(persists, 10);
}

TEST_F(SeasonTest, WinAddsToTheLeaderboardScoreAndTheFirstUnlocksTheAchievement) {
  auto teams = MakeTeams(2);
  teams[0]->goal = 10, teams[0]->defense = 20, teams[0]->offense = 30;
  teams[1]->goal = 15, teams[1]->defense = 25, teams[1]->offense = 30;  // 10 more
  GameEngineGameCenter* center = GameEngineGameCenter::Instance();
  manager->submitScoreAndAchievement(*teams[0], *teams[1], 2, 2);
  // In the terms of the sum noted at the next win, this is (10 + 200 + 20) x 3 = 690.
  EXPECT_EQ(SeasonManager::loadValue(K::LeaderboardWorldRankings), 690);
  EXPECT_EQ(SeasonManager::loadValue(K::GamesWon), 1);
  ASSERT_EQ(center->calls().size(), 2u);
  // The achievement is sent ahead of the score, and only for the first win; the next win sends a
  // single call.
  EXPECT_EQ(center->calls()[0].operation, "UnlockAchievement");
  EXPECT_EQ(center->calls()[0].id, Defs::achievementFirstWin);
  EXPECT_EQ(center->calls()[1].operation, "SubmitScore");
  EXPECT_EQ(center->calls()[1].id, Defs::leaderboardWorldRankings);
  EXPECT_EQ(center->calls()[1].value, 690);

  center->ClearCalls();
  manager->amazonPlatform = true;
  manager->submitScoreAndAchievement(*teams[0], *teams[1], 1, 0);  // (10 + 200 + 10) x 1
  ASSERT_EQ(center->calls().size(), 1u);
  EXPECT_EQ(center->calls()[0].id, Defs::leaderboardWorldRankingsAmazon);
  // The value sent is the running total, 690 + 220 = 910, not the points of this win alone.
  EXPECT_EQ(center->calls()[0].value, 910);

  center->ClearCalls();
  manager->leaderboardsSupported = false;
  manager->submitScoreAndAchievement(*teams[0], *teams[1], 1, 0);
  EXPECT_TRUE(center->calls().empty());
  // The local count of wins goes on even when nothing is sent to the game center.
  EXPECT_EQ(SeasonManager::loadValue(K::GamesWon), 3);
}

TEST_F(SeasonTest, GameProgressCountsModesAndCompetitions) {
  PlayerProfile* profile = PlayerProfile::Instance();
  GameModeDefinition tutorial, quick, other;
  tutorial.assetName = "GameModeTutorial";
  tutorial.gameSettingsStorageKeyPrefix = "Tut";
  quick.assetName = "GameModeQuickGame";
  quick.gameSettingsStorageKeyPrefix = "Quick";
  other.assetName = "GameModeQuickGameParty";  // not the first "QuickGame" entry
  other.gameSettingsStorageKeyPrefix = "Party";
  auto teams = MakeTeams(4);
  SeasonDefinition& a = MakeSeason("LeagueA", teams, 3, 0);
  SeasonDefinition& b = MakeSeason("LeagueB", teams, 3, 0);
  // The order matters: quick stands before the party mode, so the party mode is not the entry that
  // counts.
  profile->gameModeDefinitions = {&tutorial, &quick, &other};
  profile->seasonDefinitions = {&a, &b};
  LogCapture log;
  EXPECT_EQ(manager->submitGameProgress(), 0);
  manager->saveProgress(tutorial);
  manager->saveProgress(other);
  manager->saveProgress(b);
  // Three entries are saved as completed but only two amounts are added, because the party mode
  // contributes nothing.
  EXPECT_EQ(manager->submitGameProgress(), 4 + 7);
  EXPECT_TRUE(log.Contains("### GameProgress: 11"));
  EXPECT_EQ(GameEngineGameCenter::Instance()->gameProgress(), 11.0f);
  // The profile holds plain pointers to the game modes on this test's stack, so the lists must be
  // emptied before the test returns.
  profile->gameModeDefinitions.clear();
  profile->seasonDefinitions.clear();
}

TEST_F(SeasonTest, ResultTexts) {
  auto teams = MakeTeams(4);
  SeasonDefinition& league = MakeSeason("League", teams, 3, 0);
  SeasonDefinition& leagueKO = MakeSeason("LeagueKO", teams, 3, 16);
  SeasonDefinition& cup8 = MakeSeason("Cup8", teams, 0, 8);
  SeasonDefinition& em = MakeSeason("SeasonEM", teams, 3, 16);
  struct Case {
    SeasonDefinition* season;
    int rank, koRound, qualified;
    std::string text;
  };
  // The same round number names a different stage in each bracket: round 1 is the last 16 with
  // sixteen teams but the quarter-final with eight. The cup has no league rounds, so its zero
  // qualified flag does not lead to the text for teams that missed out. The championship leaves
  // the rank out of that text, while a league adds it.
  const std::vector<Case> cases = {
      {&league, 4, 0, 0, "YOUR RANK: 4"},
      {&league, 1, 0, 0, "CONGRATULATIONS ... YOU ARE THE WINNER"},
      {&leagueKO, 2, 4, 1, "CONGRATULATIONS ... YOU WON SECOND PLACE"},
      {&leagueKO, 3, 3, 1, "CONGRATULATIONS ... YOU WON THIRD PLACE"},
      {&leagueKO, 999, 1, 1, "CONGRATULATIONS ... KO ROUND REACHED: ROUND OF LAST 16"},
      {&leagueKO, 999, 2, 1, "CONGRATULATIONS ... KO ROUND REACHED: QUARTERFINALS"},
      {&cup8, 999, 1, 0, "CONGRATULATIONS ... KO ROUND REACHED: QUARTERFINALS"},
      {&leagueKO, 12, 0, 0, "SORRY, NOT QUALIFIED FOR KO ROUNDS ... YOUR RANK: 12"},
      {&em, 3, 0, 0, "SORRY, NOT QUALIFIED FOR KO ROUNDS"},
      {&em, 1, 4, 1, "CONGRATULATIONS ... YOU ARE THE WINNER"},
  };
  for (const Case& c : cases) {
    // The three stored values are written directly, so each text is checked without playing a
    // competition.
    SeasonManager::saveSeasonValue(*c.season, K::SeasonLastFinishingRank, c.rank);
    SeasonManager::saveSeasonValue(*c.season, K::SeasonLastFinishingKORound, c.koRound);
    SeasonManager::saveSeasonValue(*c.season, K::SeasonQualifiedKO, c.qualified);
    std::string text;
    EXPECT_EQ(manager->GetSeasonResult(*c.season, text), c.rank);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(SeasonTest, ResetClearsProgressButKeepsTrophiesAndTheProfileStopsIt) {
  auto teams = MakeTeams(8);
  SeasonDefinition& s = MakeSeason("Cup8", teams, 0, 8);
  PlayOut(s, teams[0], GameTeam::Team1);
  ASSERT_TRUE(manager->isSeasonFinished(s));
  EXPECT_EQ(manager->getSeasonLastFinishingRank(s), 1);
  PlayerProfile* profile = PlayerProfile::Instance();
  profile->SetSeasonRunning(s, true);
  // The reset goes through the profile, which also clears the running flag along with the
  // manager's progress.
  profile->ResetSeason(s);
  EXPECT_FALSE(profile->IsSeasonRunning(s));
  EXPECT_EQ(Round(s), 1);
  EXPECT_EQ(manager->getSeasonLastFinishingRank(s), 0);
  EXPECT_FALSE(manager->isSeasonFinished(s));
  TeamDefinition *a, *b;
  int32_t w1, w2;
  manager->loadSeasonKO(s, 3, 0, a, b, w1, w2);
  // The reset empties the final, so the old winner no longer marks the competition as finished.
  EXPECT_TRUE(!a && !b && w1 == 0 && w2 == 0);
  manager->loadSeasonKO(s, 1, 0, a, b, w1, w2);
  EXPECT_NE(a, nullptr);  // other slots stay until the next set-up
  SeasonManager::Trophy t1, t2, t3;
  manager->getTrophies(s, *teams[0], t1, t2, t3);
  EXPECT_EQ(t1, T::Gold);
  EXPECT_EQ(SeasonManager::loadSeasonValue(s, K::ProgressCompleted), 1);
  // A fresh start seeds a clean bracket.
  EXPECT_TRUE(manager->isKOPhase(s, teams[3]));
  manager->loadSeasonKO(s, 1, 0, a, b, w1, w2);
  EXPECT_EQ(a, teams[3]);
  EXPECT_EQ(w1 + w2, 0);
}

TEST_F(SeasonTest, DamagedRoundIsRepairedAndAFinishedLeagueOnlySaves) {
  auto teams = MakeTeams(4);
  SeasonDefinition& s = MakeSeason("League4", teams, 3, 0);
  // Rounds count from 1, so both values lie below the valid range. Each is treated as round 1, and
  // one match then leads to round 2. getOpponent runs before simuRound here, so it has to cope
  // with the damaged value as well.
  for (int32_t bad : {0, -7}) {
    manager->ResetSeason(s);
    SeasonManager::saveSeasonValue(s, K::SeasonRound, bad);
    bool home = true;
    manager->simuRound(s, teams[0], manager->getOpponent(s, teams[0], home), GameTeam::Team1, 1, 0);
    EXPECT_EQ(Round(s), 2);
    EXPECT_EQ(TeamValue(s, teams[0], K::SeasonGames), 1);
  }
  // The last pass left the league on day 2, so this plays the two remaining days and leaves the
  // round at 4.
  PlayOut(s, teams[0], GameTeam::Team1);
  const int before = persists;
  manager->simuRound(s, teams[0], teams[1], GameTeam::Team1, 1, 0);
  EXPECT_EQ(Round(s), 4);
  // The extra call leaves the round alone but still saves exactly once.
  EXPECT_EQ(persists, before + 1);
}

TEST_F(SeasonTest, ChampionshipRunsToTheEndWithConsistentPlaces) {
  for (int seed = 0; seed < 25; ++seed) {
    Random::InitState(seed);
    SeasonDefinition& s = MakeChampionship();
    // Factors lie between 25 and 54; number 101 gives 25 + 1313 % 30 = 48.
    for (TeamDefinition* t : s.teams) t->winFactor = 25 + (t->no * 13) % 30;
    manager->ResetSeason(s);
    // As 5 and 24 share no divisor, seeds 0 to 23 pick every team once, and seed 24 returns to the
    // first.
    TeamDefinition* user = s.teams[(seed * 5) % 24];
    int matches = 0;
    while (!manager->isSeasonFinished(s) && matches < 20) {
      bool home = true;
      TeamDefinition* opp = manager->getOpponent(s, user, home);
      const GameTeam won = Random::value() < 0.7f ? GameTeam::Team1 : GameTeam::Team2;
      manager->simuRound(s, user, opp, won, won == GameTeam::Team1 ? 2 : 0,
                         won == GameTeam::Team1 ? 0 : 2);
      ++matches;
    }
    ASSERT_TRUE(manager->isSeasonFinished(s)) << "seed " << seed;
    // Knock-out matches do not add to SeasonGames, so teams that went far also show three.
    for (TeamDefinition* t : s.teams) EXPECT_EQ(TeamValue(s, t, K::SeasonGames), 3);
    std::string text;
    const int32_t place = manager->GetSeasonResult(s, text);
    int32_t rank = 0;
    const int32_t rounds = manager->getBestKORound(s, user, rank);
    if (manager->qualifiedForKOphase(s)) {
      EXPECT_EQ(place, rank);
      EXPECT_EQ(manager->getSeasonLastFinishingKORound(s), rounds);
      // Each knock-out round is a single game, so the user's matches are the three group days plus
      // the rounds reached.
      EXPECT_EQ(matches, 3 + rounds);
      if (rank > 3) {
        // rfind with position 0 can only match at the start, so this tests the prefix and leaves
        // the round's name open.
        EXPECT_EQ(text.rfind("CONGRATULATIONS ... KO ROUND REACHED: ", 0), 0u);
      }
    } else {
      // The first two of each of the six groups fill 12 of the 16 places and four more teams join
      // them, so whoever misses out finished third or lower in the group.
      EXPECT_GE(place, 3);
      EXPECT_EQ(text, "SORRY, NOT QUALIFIED FOR KO ROUNDS");
      EXPECT_EQ(matches, 3);
    }
  }
}
