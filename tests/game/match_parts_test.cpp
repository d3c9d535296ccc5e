// The competition hand-off, the notifications, the goal net and the boards.
#include "MatchFixture.h"

#include "competitions/records/SeasonDefinition.h"
#include "match/Bande.h"
#include "match/Goal.h"
#include "platform/render/Material.h"

namespace {
// These tests check the seams between a running match and what surrounds it: season storage,
// service hooks and notifications, the goal net, the advertising boards and the tutorial's
// restart. The pattern is to start a match, force the state just before the event of interest,
// call or step the part, and read the result. Competition data passes from the profile's selected
// mode into the match and comes back through SeasonManager, while notifications go from
// MatchServices to the hud until the match unsubscribes.
class MatchPartsTest : public MatchFixture {};

TEST_F(MatchPartsTest, ACupMatchGoesToOvertimeAsTheCompetitionLogicSays) {
  // Looked up in each case's own profile: a fresh set-up loads the content anew.
  SeasonDefinition* cup = nullptr;
  // StartMatch runs this on the profile before the match begins. A cup here has no league rounds
  // but some knock-out teams; if several qualify, the last one is taken.
  auto inCup = [&](PlayerProfile& p) {
    cup = nullptr;
    for (SeasonDefinition* s : p.seasonDefinitions)
      if (s->rounds == 0 && s->KoTeams > 0) cup = s;
    ASSERT_NE(cup, nullptr);
    p.selectedGameModeDefinition->seasonDefinition = cup;
  };
  StartMatch("GameModeSeasonCups", inCup);
  ASSERT_TRUE(game->isSeason);
  EXPECT_TRUE(game->overtime);  // a fresh cup starts in its knock-out phase
  // The match only asks through its hook: an answer of no means no overtime,
  // and with nothing connected the answer is no.
  TearDown();
  SetUp();
  // Connected before StartMatch, since the overtime flag is read right after it. The same kind of
  // cup gave overtime above, so only this answer can turn it off.
  MatchServices::knockoutPhase = [](const SeasonDefinition&, const TeamDefinition*) {
    return false;
  };
  StartMatch("GameModeSeasonCups", inCup);
  EXPECT_FALSE(game->overtime);
  MatchServices::Reset();
  EXPECT_FALSE(MatchServices::KnockoutPhase(*cup, pp->selectedTeam1));
}

TEST_F(MatchPartsTest, LeagueMatchResultGoesToTheCompetition) {
  SeasonDefinition* league = nullptr;
  // Four teams or more, and no EM; without a break the last league that fits is used.
  for (SeasonDefinition* s : pp->seasonDefinitions)
    if (s->isLeague && !s->isEM() && s->teams.size() >= 4) league = s;
  ASSERT_NE(league, nullptr);
  SeasonManager* sm = SeasonManager::Instance();
  TeamDefinition* user = league->teams[0];
  bool home = true;
  TeamDefinition* opponent = sm->getOpponent(*league, user, home);
  ASSERT_NE(opponent, nullptr);
  // Read before the match, because its end moves the stored round on by one.
  const int round = SeasonManager::loadSeasonValue(*league, SeasonManager::StorageKey::SeasonRound);
  StartMatch("GameModeSeasonLeagues",
             [&](PlayerProfile& p) { p.selectedGameModeDefinition->seasonDefinition = league; });
  // Written into the match's own settings: the profile is read only at the start, so a change
  // there would come too late for the result to be booked to these two teams.
  game->settings->selectedTeam1 = user;  // StartMatch picked the first two teams
  game->settings->selectedTeam2 = opponent;
  ASSERT_TRUE(game->isSeason);
  EXPECT_FALSE(game->overtime);  // a league has no knock-out phase
  // Index 0 belongs to neither team, so this is 2:1 for team 1 and the winner below is 1.
  game->stat_score = {0, 2, 1};
  game->endMatch = 1;
  game->endPeriodAndGame();
  EXPECT_EQ(game->won, 1);
  EXPECT_EQ(SeasonManager::loadSeasonValue(*league, SeasonManager::StorageKey::SeasonRound),
            round + 1);
  // An absolute count, unlike the round above: it needs a season store in which this team has no
  // earlier win.
  EXPECT_EQ(
      SeasonManager::loadSeasonTeamValue(*league, *user, SeasonManager::StorageKey::SeasonWon), 1);
  bool played = false;
  // The name is tested first, so "Type" is looked up only in events of the kind that carries it.
  for (const auto& e : MatchServices::events())
    played |= e.name == "Game Play" && e.data.at("Type") == "League";
  EXPECT_TRUE(played);
}

TEST_F(MatchPartsTest, NotificationsUntilTheDelegatesAreRemoved) {
  StartMatch("GameModeQuickGame");
  MatchServices::onControllerDisconnected.Raise();
  EXPECT_TRUE(hud->tutorDialogShown);
  EXPECT_EQ(hud->tutorDialogTitle, "CONTROLLER DISCONNECTED");
  EXPECT_EQ(hud->tutorDialogText, "Please reconnect the controller and continue with OK.");
  MatchServices::onShowInterstitial.Raise();
  EXPECT_TRUE(hud->pauseMenuShown);
  EXPECT_TRUE(hud->pauseMenuWithoutLocation);
  // Cleared by hand, otherwise the value left from the first notice would hide whether the second
  // one got through.
  hud->pauseMenuShown = false;
  game->RemoveDelegates();
  MatchServices::onShowInterstitial.Raise();
  EXPECT_FALSE(hud->pauseMenuShown);
}

TEST_F(MatchPartsTest, NetShakesAndSettles) {
  StartMatch("GameModeQuickGame");
  Goal* goal = nullptr;
  // The other stadiums' goals are in the tree as well but inactive, so the name alone would not be
  // enough.
  for (Goal* g : GameObject::Find("Locations")->GetComponentsInChildren<Goal>())
    if (g->gameObject()->activeInHierarchy() && g->gameObject()->name() == "Goal2") goal = g;
  ASSERT_NE(goal, nullptr);
  ASSERT_NE(goal->netBack1, nullptr);
  const glm::vec3 rest = goal->netBack1Pos;
  ball->speed = 30.0f;
  goal->NetHit(*ball);
  EXPECT_FLOAT_EQ(goal->amplitudeTarget, 0.15f);  // 0.3 clamped
  // A second hit does not add to the first; the target stays at its limit of 0.15.
  goal->NetHit(*ball);
  EXPECT_FLOAT_EQ(goal->amplitudeTarget, 0.15f);
  float largest = 0.0f;
  // 240 steps are four seconds. The swing may not pass 0.35 on any frame and must end at exactly
  // zero, not merely close to it.
  for (int i = 0; i < 240; ++i) {
    Step();
    largest = std::max(largest, std::fabs(goal->netBack1->transform().localPosition().x - rest.x));
    EXPECT_LE(goal->amplitude, 0.35f);
  }
  EXPECT_GT(largest, 0.01f);
  EXPECT_EQ(goal->amplitude, 0.0f);
}

TEST_F(MatchPartsTest, BoardsScrollOnRealTimeEvenWhilePaused) {
  StartMatch("GameModeQuickGame");
  Bande* board = nullptr;
  for (Bande* b : GameObject::Find("Locations")->GetComponentsInChildren<Bande>())
    if (b->gameObject()->activeInHierarchy()) board = b;
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->material, nullptr);
  Game::SetPause(true);
  StepSeconds(1.1f);  // the first wait counts on while paused
  EXPECT_TRUE(board->scroll);
  EXPECT_EQ(board->offsetY, 0.0f);  // but the scroll itself runs on game time
  Game::SetPause(false);
  // Now that game time runs again, 1.1 seconds are enough to finish the scroll: the offset rests
  // at 0.5, half a texture height, and the material carries the same value.
  StepSeconds(1.1f);
  EXPECT_FALSE(board->scroll);
  EXPECT_FLOAT_EQ(board->offsetY, 0.5f);
  EXPECT_FLOAT_EQ(board->material->textureOffset.y, 0.5f);
  EXPECT_FALSE(board->scrollDown);
}

TEST_F(MatchPartsTest, TutorialRestartsWhenTheOpponentGetsThrough) {
  StartMatch("GameModeTutorial");
  game->kickoff = 0;
  // 13 is a team 2 figure, and the ball is put at x = -16, in the half team 1 defends. With the
  // kick-off over, that counts as the opponent getting through, and figure 9 starts again.
  game->hadBall = 13;
  ball->reset(-16.0f, 0.0f, 0.0f);
  game->gameStarters();
  EXPECT_EQ(game->kickoff, 1);
  EXPECT_EQ(game->hasBall, 9);
}
}  // namespace

namespace {
class MatchAnalyticsTest : public MatchFixture {};

// A league that is also a season says so twice when the match starts.
TEST_F(MatchAnalyticsTest, LeagueThatIsASeasonSendsTwoPlayEvents) {
  SeasonDefinition* both = nullptr;
  for (SeasonDefinition* s : pp->seasonDefinitions)
    if (s->isLeague && s->isSeason && !s->isEM()) both = s;
  ASSERT_NE(both, nullptr);
  StartMatch("GameModeSeasonLeagues",
             [&](PlayerProfile& p) { p.selectedGameModeDefinition->seasonDefinition = both; });
  std::vector<std::string> types;
  for (const auto& e : MatchServices::events())
    if (e.name == "Game Play") types.push_back(e.data.at("Type"));
  // Comparing whole vectors checks number and order together: a third event, or Season ahead of
  // League, would fail.
  EXPECT_EQ(types, (std::vector<std::string>{"League", "Season"}));
}

}  // namespace
