// Party mode in the match scene: the player's marker with its round rank,
// and the goals charged for leaving a match before its end.
#include <gtest/gtest.h>

#include <string>

#include "MatchFixture.h"
#include "hud/Hud.h"
#include "hud/MenuPause.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/ui/Graphic.h"
#include "profile/GameStore.h"
#include "profile/PartyPlayer.h"

namespace {
class HudPartyTest : public MatchFixture {
 protected:
  // Two participants in round 1: the first has played it 1:0, the second is on the pitch.
  void PrepareRound() {
    for (int i = 0; i < 2; ++i) {
      PartyPlayer* p = pp->partyPlayers[i];
      p->setIsEnabled(true);
      p->setLastRoundPlayed(1);
      p->toPlay = false;
    }
    pp->partyPlayers[0]->setGoalsSelfRound(1);
    pp->partyPlayers[0]->setGoalsSelfTotal(1);
    pp->partyPlayers[1]->setPlayerName("BEN");
  }
  Hud* Overlay() {
    auto* h = dynamic_cast<Hud*>(hud);
    EXPECT_NE(h, nullptr);
    return h;
  }
  // A goal in open play, into the goal at x; the team that scored, 0 for none.
  int GoalAt(float x) {
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->goal = game->out_ = game->foul = 0;
    game->start = 1;
    game->hasBall = game->hadBall = -1;
    ball->reset(x, 1.0f, 0.0f);
    game->checkBall();
    const int scorer = game->goal;
    Step();
    return scorer;
  }
};
}  // namespace

TEST_F(HudPartyTest, OnlyThePartyPlayersMarkerShowsWithItsNameAndNoRankYet) {
  struct Case {
    const char* mode;
    bool marker;
  };
  for (const Case& c : {Case{"GameModeParty", true}, Case{"GameModeQuickGame", false}}) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    PrepareRound();
    // A participant left over from an earlier party match does not show in a quick game.
    StartMatch(c.mode, [this](PlayerProfile& p) { p.partyPlayer = pp->partyPlayers[1]; });
    Hud* h = Overlay();
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(h->partyMarker.partyPlayer[i], nullptr) << i;
      EXPECT_EQ(h->partyMarker.partyPlayer[i]->activeInHierarchy(), c.marker && i == 1) << i;
    }
    if (!c.marker) continue;
    EXPECT_EQ(h->partyMarker.labelPartyPlayerName[1]->text, "BEN");
    EXPECT_EQ(h->partyMarker.labelPartyPlayerScore[1]->text, "");
    Step(30);
    EXPECT_EQ(h->partyMarker.labelPartyPlayerScore[1]->text, "");  // no goal, no rank
  }
}

TEST_F(HudPartyTest, EachGoalBringsTheRoundRankUpToDate) {
  PrepareRound();
  StartMatch("GameModeParty", [this](PlayerProfile& p) { p.partyPlayer = pp->partyPlayers[1]; });
  Hud* h = Overlay();
  ASSERT_NE(h, nullptr);
  Text* rank = h->partyMarker.rankLabel();
  ASSERT_NE(rank, nullptr);
  PartyPlayer* ben = pp->partyPlayers[1];
  // Level with the first participant's 1:0 after a goal of his own (110 each),
  // behind after one against (1:1 is 10, 0:1 is -100).
  int own = 0, against = 0;
  for (float x : {-46.0f, 46.0f}) {
    SCOPED_TRACE(x);
    const int scorer = GoalAt(x);
    ASSERT_NE(scorer, 0);
    (scorer == 1 ? own : against) += 1;
    EXPECT_EQ(ben->goalsSelfRound(), own);
    EXPECT_EQ(ben->goalsOtherRound(), against);
    EXPECT_EQ(rank->text, against == 0 ? "1st" : "2nd");
  }
  EXPECT_EQ(own, 1);
  EXPECT_EQ(against, 1);
}

TEST_F(HudPartyTest, LeavingEarlyCostsFiveGoalsAgainstButNotAfterTheFinalWhistle) {
  struct Case {
    const char* what;
    const char* mode;
    bool ended;
    int charged;
  };
  const Case cases[] = {
      {"party, during play", "GameModeParty", false, 5},
      {"party, after the final whistle", "GameModeParty", true, 0},
      {"quick game with a participant left over", "GameModeQuickGame", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PartyPlayer* p = pp->partyPlayers[0];
    p->setGoalsSelfRound(2);
    p->setGoalsOtherRound(1);
    p->setGoalsSelfTotal(6);
    p->setGoalsOtherTotal(3);
    StartMatch(c.mode, [p](PlayerProfile& prof) { prof.partyPlayer = p; });
    Hud* h = Overlay();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->menuPause, nullptr);
    if (c.ended) {
      game->endMatch = 1;
      h->ShowGameStats();
    } else {
      h->ShowPauseMenu(false);
    }
    ASSERT_EQ(h->menuManager->CurrentMenu, h->menuPause);
    std::filesystem::remove(dataDir / GameEngineStorage::kStorageFileName);
    h->menuPause->OnBackToMenuClicked();
    EXPECT_EQ(p->goalsOtherRound(), 1 + c.charged);
    EXPECT_EQ(p->goalsOtherTotal(), 3 + c.charged);
    EXPECT_EQ(p->goalsSelfRound(), 2);  // its own goals stay
    EXPECT_EQ(p->goalsSelfTotal(), 6);
    // Charged goals are in the file at once.
    if (c.charged > 0) {
      EXPECT_TRUE(std::filesystem::exists(dataDir / GameEngineStorage::kStorageFileName));
    }
  }
}
