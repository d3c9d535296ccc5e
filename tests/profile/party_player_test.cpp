// Party participants: stored properties, scores, reset and ranks.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ProfileFixture.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "storage/GameEngineStorage.h"

namespace {
// The profile's party list points into this fixture's own array, so the ranking calls see whatever
// a test writes to players[i].
struct PartyFixture : ProfileFixture {
  void SetUp() override {
    ProfileFixture::SetUp();
    for (int i = 0; i < 4; ++i) players[i] = PartyPlayer(i);
    profile->partyPlayers = {&players[0], &players[1], &players[2], &players[3]};
  }
  // Gives player i a finished round 1. The same goals go into the round and the total, so the
  // round and total rankings work from the same result.
  void Played(int i, int self, int other, bool enabled = true) {
    players[i].setIsEnabled(enabled);
    players[i].setLastRoundPlayed(1);
    players[i].toPlay = false;
    players[i].setGoalsSelfRound(self);
    players[i].setGoalsOtherRound(other);
    players[i].setGoalsSelfTotal(self);
    players[i].setGoalsOtherTotal(other);
  }
  PartyPlayer players[4];
};
}  // namespace

TEST_F(PartyFixture, StoredPropertiesAndDefaults) {
  PartyPlayer& p = players[2];
  EXPECT_EQ(p.playerName(), "PLAYER 3");
  EXPECT_FALSE(p.isEnabled());
  EXPECT_EQ(p.lastRoundPlayed(), 0);
  EXPECT_TRUE(p.toPlay);
  p.setPlayerName("ANNA");
  p.setIsEnabled(true);
  p.setWonRounds(2);
  p.setGoalsSelfTotal(4);
  p.setGoalsOtherTotal(1);
  EXPECT_EQ(GameStore::GetString("Player2Name"), "ANNA");
  EXPECT_TRUE(GameStore::GetBool("Player2Enabled", false));
  EXPECT_EQ(GameStore::GetInt("Player2WonRounds", 0), 2);
  // A goal of difference counts 100 and a goal scored counts 10: 4:1 gives 100 * 3 + 10 * 4 = 340.
  // The two won rounds add nothing.
  EXPECT_EQ(p.scoreTotal(), 100 * 3 + 40);
  EXPECT_EQ(PartyPlayer(2).playerName(), "ANNA");  // lives in the store, not the object

  p.toPlay = false;
  // Reset clears the results and makes the player due to play again, but name and participation
  // stay, so the same people can start over.
  p.Reset();
  EXPECT_EQ(p.wonRounds(), 0);
  EXPECT_EQ(p.goalsSelfTotal(), 0);
  EXPECT_TRUE(p.toPlay);
  EXPECT_EQ(p.playerName(), "ANNA");
  EXPECT_TRUE(p.isEnabled());
}

TEST_F(PartyFixture, TotalRanksShareEqualScores) {
  // Totals 5:0, 5:0 and 3:0; the fourth is disabled with a higher score.
  Played(0, 5, 0);
  Played(1, 5, 0);
  Played(2, 3, 0);
  Played(3, 9, 0, false);
  // The scores are 550, 550 and 350. A rank is one more than the number of enabled players with a
  // strictly higher score, so the tie shares 1 and the next is 3, not 2. The disabled 990 pushes
  // nobody down.
  EXPECT_EQ(profile->ComputeRankingTotal(players[0]), 1);
  EXPECT_EQ(profile->ComputeRankingTotal(players[1]), 1);
  EXPECT_EQ(profile->ComputeRankingTotal(players[2]), 3);
}

TEST_F(PartyFixture, RoundRanksCountOnlyThoseWhoPlayedThisRound) {
  Played(0, 2, 1);  // 120
  Played(1, 1, 0);  // 110
  EXPECT_EQ(profile->ComputeRankingRound(players[0]), 1);
  EXPECT_EQ(profile->ComputeRankingRound(players[1]), 2);
  // Equal differences are settled by goals scored: 1:1 gives 10 and beats 0:0 with 0.
  Played(0, 1, 1);  // 10
  Played(1, 0, 0);  // 0
  EXPECT_EQ(profile->ComputeRankingRound(players[0]), 1);
  EXPECT_EQ(profile->ComputeRankingRound(players[1]), 2);
  players[0].toPlay = true;  // its result belongs to the round before
  EXPECT_EQ(profile->ComputeRankingRound(players[1]), 1);
  // A 4:0 would score 440 and lead, so the rank below stays 1 only if the player is left out.
  Played(2, 4, 0);
  players[2].setLastRoundPlayed(0);  // never played: not counted
  EXPECT_EQ(profile->ComputeRankingRound(players[1]), 1);
}
