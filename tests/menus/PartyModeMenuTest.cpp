// The party menu built from its layout: turns, rounds and their awards, the
// start of a turn's match, the reset dialog, names, and the ways out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/GameEngineDebugSupport.h"
#include "menus/MenuGameModePartyMode.h"
#include "menus/MenuPreview.h"
#include "menus/PartyModePlayer.h"
#include "menus/PartyRound.h"
#include "platform/app/CommandLine.h"
#include "platform/util/Random.h"
#include "profile/GameStore.h"
#include "profile/PartyPlayer.h"
#include "profile/PlayerProfile.h"

namespace {
using Party = MenuGameModePartyMode;

struct PartyMenuFixture : MenuFixture {
  void SetUp() override {
    buildScene_ = false;
    MenuFixture::SetUp();
    Random::InitState(22);
    pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
    ASSERT_EQ(pp->partyPlayers.size(), 4u);
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->partyMode) party = g;
    ASSERT_NE(party, nullptr);
    pp->selectedGameModeDefinition = party;
  }
  void TearDown() override {
    GameEngineDebugSupport::ResetForTests();
    MenuFixture::TearDown();
  }
  // The fixture the quick-game set-up stores: the first competition's first two teams.
  void Configure() {
    GameStore::SetString(Party::kLeftSeasonKey, pp->seasonDefinitions[0]->seasonName);
    GameStore::SetString(Party::kRightSeasonKey, pp->seasonDefinitions[0]->seasonName);
    GameStore::SetInt(Party::kLeftTeamKey, pp->teamDefinitions[0]->no);
    GameStore::SetInt(Party::kRightTeamKey, pp->teamDefinitions[1]->no);
  }
  void Enable(std::initializer_list<int> indices) {
    for (int i : indices) pp->partyPlayers[i]->setIsEnabled(true);
  }
  void OpenMenu() {
    std::string why;
    ASSERT_TRUE(MenuPreview::Open(Party::kMenuName, &why)) << why;
    manager = MenuManager::Get();
    menu = dynamic_cast<Party*>(manager->CurrentMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->players.size(), 4u);
    ASSERT_TRUE(UntilOpened(menu));
  }
  // Back to the menu as after a match: it opens again and reads the store.
  void Reopen() {
    manager->ShowMenu(nullptr, false, -1);
    manager->ShowMenu(menu, false, 0.0f);
  }
  // The turn's match: START, the goals the match counts, and back to the menu
  // (there is no match scene here, so the manager hands the menu back).
  void PlayTurn(int self, int other) {
    ASSERT_NE(menu->activePlayer, nullptr);
    PartyPlayer* p = menu->activePlayer->player;
    menu->OnStartClicked();
    ASSERT_TRUE(manager->startingGame());
    ASSERT_EQ(pp->partyPlayer, p);
    for (int i = 0; i < self; ++i) p->CountGoal(true);
    for (int i = 0; i < other; ++i) p->CountGoal(false);
    Seconds(MenuManager::StartGameDelay() + 0.2f);
    ASSERT_FALSE(manager->startingGame());
    Reopen();
  }
  // The store as the next run reads it from its file.
  static void ReloadStore() {
    GameEngineStorage::ResetForTests();
    ASSERT_NE(GameEngineStorage::Instance(), nullptr);
  }
  int Active() const { return menu->activePlayer ? menu->activePlayer->index : -1; }
  PartyModePlayer* Row(int i) const { return menu->players[i]; }
  static std::string TextOf(Text* t) { return t ? t->text : "<none>"; }
  static bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
  template <class T>
  static bool Shown(T* c) {
    return c && c->gameObject()->activeInHierarchy();
  }
  bool StartUsable() const { return menu->buttonStart && menu->buttonStart->interactable; }

  PlayerProfile* pp = nullptr;
  GameModeDefinition* party = nullptr;
  Party* menu = nullptr;
};
}  // namespace

TEST_F(PartyMenuFixture, StartNeedsAFixtureAndTwoEnabledParticipants) {
  struct Case {
    bool configured;
    std::vector<int> enabled;
    int active;      // -1: no row's turn
    bool startable;  // on the overview
  };
  const Case cases[] = {
      {true, {}, -1, false},
      {true, {2}, -1, false},  // one participant alone: no turn, no start
      {true, {1, 3}, 1, true},
      {false, {1, 3}, 1, false},  // no fixture: the info panel first, then no start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.configured << " " << c.enabled.size());
    TearDown();
    SetUp();
    if (c.configured) Configure();
    for (int i : c.enabled) pp->partyPlayers[i]->setIsEnabled(true);
    OpenMenu();
    EXPECT_EQ(Active(), c.active);
    EXPECT_EQ(menu->InfoShown(), !c.configured);
    EXPECT_EQ(Shown(menu->panelInfo), !c.configured);
    if (!c.configured) {
      EXPECT_TRUE(StartUsable());  // from the info panel START only shows the overview
      menu->OnStartClicked();
      EXPECT_FALSE(menu->InfoShown());
      EXPECT_TRUE(Shown(menu->panelOverview));
      EXPECT_FALSE(manager->startingGame());
      EXPECT_EQ(TextOf(menu->labelConfigure), "CONFIGURE");
      EXPECT_TRUE(Shown(menu->labelNotConfigured));
      EXPECT_FALSE(Shown(menu->buttonReset));
      // Without a fixture the rows offer no buttons.
      for (PartyModePlayer* r : menu->players) {
        EXPECT_FALSE(Shown(r->buttonState));
        EXPECT_FALSE(Shown(r->buttonNext));
      }
    } else {
      EXPECT_EQ(TextOf(menu->labelConfigure), "CHANGE");
      EXPECT_TRUE(Shown(menu->buttonReset));
      EXPECT_EQ(TextOf(menu->labelTeamLeft), pp->teamDefinitions[0]->nameTeam);
      EXPECT_EQ(TextOf(menu->labelTeamRight), pp->teamDefinitions[1]->nameTeam);
    }
    EXPECT_EQ(StartUsable(), c.startable);
    menu->OnStartClicked();
    EXPECT_EQ(manager->startingGame(), c.startable);
  }
}

TEST_F(PartyMenuFixture, StartHandsTheTurnToTheMatchAndStoresIt) {
  Configure();
  Enable({0, 2});
  pp->partyPlayers[2]->setGoalsSelfTotal(3);
  OpenMenu();
  menu->OnSelectClicked(*Row(2));
  ASSERT_EQ(Active(), 2);
  pp->demo = true;
  pp->players = 0;
  menu->OnStartClicked();
  ASSERT_TRUE(manager->startingGame());
  PartyPlayer* p = pp->partyPlayers[2];
  EXPECT_EQ(pp->partyPlayer, p);
  EXPECT_EQ(pp->selectedTeam1, pp->teamDefinitions[0]);
  EXPECT_EQ(pp->selectedTeam2, pp->teamDefinitions[1]);
  EXPECT_FALSE(pp->demo);
  EXPECT_TRUE(pp->homeMatch);
  EXPECT_EQ(pp->returnToMenuAfterGame, Party::kMenuName);
  EXPECT_EQ(pp->players, 1);
  EXPECT_EQ(pp->playersTeam, (std::array<GameTeam, 4>{GameTeam::Team1, GameTeam::NotSet,
                                                      GameTeam::NotSet, GameTeam::NotSet}));
  EXPECT_EQ(pp->selectedGameModeDefinition, party);
  EXPECT_EQ(p->lastRoundPlayed(), 1);
  EXPECT_FALSE(p->toPlay);
  EXPECT_EQ(p->goalsSelfTotal(), 3);  // totals carry over
  // In the store file already, for a match that never comes back.
  ReloadStore();
  EXPECT_EQ(GameStore::GetInt(Party::kLastPlayedPlayerKey, -1), 2);
  EXPECT_EQ(GameStore::GetInt("Player2LastRound", 0), 1);
}

// Three participants play a round in turn; the round ends with the third, the
// next opening shows its ranks and awards, and the next match clears it.
TEST_F(PartyMenuFixture, ARoundGoesRoundTheRowsThenAwardsWonAndLostRounds) {
  Configure();
  Enable({0, 1, 3});
  OpenMenu();
  EXPECT_EQ(Active(), 0);
  EXPECT_EQ(TextOf(menu->labelRound), "Round 1");
  EXPECT_EQ(TextOf(Row(0)->labelNext), "NEXT");
  EXPECT_EQ(TextOf(Row(1)->labelNext), "SELECT");
  EXPECT_FALSE(Shown(Row(2)->buttonNext));  // disabled: only its enable button
  EXPECT_EQ(TextOf(Row(2)->labelEnable), "ENABLE");
  EXPECT_EQ(TextOf(Row(0)->labelEnable), "DISABLE");
  EXPECT_EQ(Row(0)->background->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(Row(1)->background->color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(Row(2)->background->color, glm::vec4(1, 1, 1, 0.3f));
  EXPECT_EQ(TextOf(Row(0)->labelRank), "");  // not played yet

  PlayTurn(2, 1);  // 120
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(TextOf(Row(0)->labelNext), "WAITING");
  EXPECT_EQ(TextOf(Row(0)->labelRoundRank), "1st");
  EXPECT_EQ(TextOf(Row(0)->labelRoundGoals), "2 : 1");
  EXPECT_EQ(TextOf(Row(0)->labelGoals), "Total  2 : 1");
  EXPECT_EQ(TextOf(Row(0)->labelRank), "1st");
  EXPECT_FALSE(Shown(Row(1)->labelRoundGoals));  // not played this round
  menu->OnSelectClicked(*Row(0));                // played: cannot be chosen again
  EXPECT_EQ(Active(), 1);

  PlayTurn(1, 0);  // 110
  EXPECT_EQ(Active(), 3);
  EXPECT_EQ(TextOf(Row(1)->labelRoundRank), "2nd");
  EXPECT_EQ(pp->ComputeRankingRound(*pp->partyPlayers[0]), 1);
  EXPECT_EQ(pp->ComputeRankingRound(*pp->partyPlayers[1]), 2);

  PlayTurn(0, 0);  // 0: the round is complete
  EXPECT_EQ(menu->currentRound, 2);
  EXPECT_EQ(GameStore::GetInt(Party::kCurrentRoundKey, 0), 2);
  EXPECT_TRUE(menu->clearRoundOnStart);
  EXPECT_EQ(TextOf(menu->labelRound), "Round 2");
  EXPECT_EQ(Active(), 0);
  const int won[] = {1, 0, 0, 0}, lost[] = {0, 0, 0, 1};
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(pp->partyPlayers[i]->wonRounds(), won[i]) << i;
    EXPECT_EQ(pp->partyPlayers[i]->lostRounds(), lost[i]) << i;
  }
  // The finished round stays on show: its ranks, goals, winner and loser.
  EXPECT_EQ(TextOf(Row(3)->labelRoundRank), "3rd");
  EXPECT_EQ(TextOf(Row(0)->labelRoundGoals), "2 : 1");
  EXPECT_TRUE(Shown(Row(0)->imageRoundWinner));
  EXPECT_TRUE(Shown(Row(3)->imageRoundLoser));
  EXPECT_FALSE(Shown(Row(1)->imageRoundWinner) || Shown(Row(1)->imageRoundLoser));
  EXPECT_TRUE(Shown(Row(0)->imageTrophy));
  EXPECT_EQ(TextOf(Row(0)->labelTrophyCount), "1");
  EXPECT_TRUE(Shown(Row(3)->imageLoser));
  EXPECT_FALSE(Shown(Row(1)->imageTrophy));
  EXPECT_EQ(TextOf(Row(1)->labelNext), "SELECT");

  // Round 2's first match clears the round goals, not the totals.
  PlayTurn(0, 3);
  EXPECT_FALSE(menu->clearRoundOnStart);
  EXPECT_EQ(pp->partyPlayers[1]->goalsSelfRound(), 0);
  EXPECT_EQ(pp->partyPlayers[1]->goalsSelfTotal(), 1);
  EXPECT_EQ(pp->partyPlayers[0]->goalsOtherRound(), 3);
  EXPECT_EQ(pp->partyPlayers[0]->goalsOtherTotal(), 4);
  EXPECT_EQ(TextOf(Row(0)->labelRoundRank), "1st");  // the only one of round 2 so far
  EXPECT_FALSE(Shown(Row(0)->imageRoundWinner));
  EXPECT_EQ(Active(), 1);
}

// A finished round as the store holds it (also after a restart between
// turns): the opening awards it by the round's scores.
TEST_F(PartyMenuFixture, FinishedRoundsAwardByGoalDifferenceThenGoals) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> goals;  // participants 0.. in order
    std::vector<int> ranks, won, lost;
  };
  const Case cases[] = {
      {"2:1 over 1:0", {{2, 1}, {1, 0}}, {1, 2}, {1, 0}, {0, 1}},
      {"1:1 over 0:0", {{1, 1}, {0, 0}}, {1, 2}, {1, 0}, {0, 1}},
      {"all level", {{1, 1}, {1, 1}, {1, 1}}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
      {"two share the bottom", {{3, 0}, {0, 2}, {0, 2}}, {1, 2, 2}, {1, 0, 0}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Configure();
    const int n = static_cast<int>(c.goals.size());
    for (int i = 0; i < n; ++i) {
      PartyPlayer* p = pp->partyPlayers[i];
      p->setIsEnabled(true);
      p->setLastRoundPlayed(1);
      p->setGoalsSelfRound(c.goals[i].first);
      p->setGoalsOtherRound(c.goals[i].second);
      p->setGoalsSelfTotal(c.goals[i].first);
      p->setGoalsOtherTotal(c.goals[i].second);
    }
    GameStore::SetInt(Party::kLastPlayedPlayerKey, n - 1);
    OpenMenu();
    EXPECT_EQ(menu->currentRound, 2);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pp->ComputeRankingRound(*pp->partyPlayers[i]), c.ranks[i]);
      EXPECT_EQ(TextOf(Row(i)->labelRoundRank), PartyRound::RankText(c.ranks[i]));
      EXPECT_EQ(pp->partyPlayers[i]->wonRounds(), c.won[i]);
      EXPECT_EQ(pp->partyPlayers[i]->lostRounds(), c.lost[i]);
      EXPECT_EQ(Shown(Row(i)->imageRoundLoser), c.lost[i] == 1);
    }
    // Opening again awards nothing twice.
    Reopen();
    for (int i = 0; i < n; ++i) EXPECT_EQ(pp->partyPlayers[i]->wonRounds(), c.won[i]);
  }
}

TEST_F(PartyMenuFixture, DisablingTheActiveRowPassesTheTurnOn) {
  Configure();
  Enable({0, 1, 2});
  OpenMenu();
  ASSERT_EQ(Active(), 0);
  Row(0)->buttonState->OnSubmit();
  EXPECT_FALSE(pp->partyPlayers[0]->isEnabled());
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(TextOf(Row(0)->labelEnable), "ENABLE");
  Row(2)->buttonState->OnSubmit();  // two of three off: nobody's turn
  EXPECT_EQ(Active(), -1);
  EXPECT_FALSE(StartUsable());
  Row(0)->buttonState->OnSubmit();  // back on: a party again, the first row plays
  EXPECT_EQ(Active(), 0);
  EXPECT_TRUE(StartUsable());
  EXPECT_TRUE(GameStore::GetBool("Player0Enabled", false));
}

TEST_F(PartyMenuFixture, ResetAsksFirstThenClearsTheStatsButKeepsNames) {
  Configure();
  Enable({0, 1});
  PartyPlayer* p = pp->partyPlayers[1];
  p->setPlayerName("ZOE");
  p->setWonRounds(2);
  p->setLastRoundPlayed(3);
  p->setGoalsSelfTotal(7);
  GameStore::SetInt(Party::kCurrentRoundKey, 4);
  GameStore::SetInt(Party::kLastPlayedPlayerKey, 1);
  OpenMenu();
  EXPECT_EQ(TextOf(menu->labelRound), "Round 4");
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    menu->buttonReset->OnSubmit();
    auto* d = dynamic_cast<Dialog*>(manager->CurrentMenu);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d->labelHeader), "RESET STATS");
    EXPECT_EQ(TextOf(d->labelTitle), "Please confirm that you want to reset the stats!");
    EXPECT_EQ(TextOf(d->labelButtonLeft), "Cancel");
    EXPECT_EQ(TextOf(d->labelButtonRight), "Reset");
    ASSERT_TRUE(UntilOpened(d));
    if (confirm)
      d->OnRightButtonClicked();
    else
      d->OnLeftButtonClicked();
    Seconds(1.0f);
    EXPECT_EQ(manager->CurrentMenu, menu);
    EXPECT_EQ(p->wonRounds(), confirm ? 0 : 2);
    EXPECT_EQ(p->goalsSelfTotal(), confirm ? 0 : 7);
    EXPECT_EQ(GameStore::Has(Party::kCurrentRoundKey), !confirm);
    EXPECT_EQ(GameStore::Has(Party::kLastPlayedPlayerKey), !confirm);
  }
  EXPECT_EQ(TextOf(menu->labelRound), "Round 1");
  EXPECT_EQ(p->playerName(), "ZOE");
  EXPECT_TRUE(p->isEnabled());
  EXPECT_EQ(Active(), 0);
}

TEST_F(PartyMenuFixture, EditingANameStoresItAndAnEmptyOneBringsTheDefaultBack) {
  Configure();
  OpenMenu();
  InputField* field = Row(2)->inputName;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text, "PLAYER 3");
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"  Zoe  ", "Zoe"}, {"", "PLAYER 3"}, {"   ", "PLAYER 3"}, {"MAX", "MAX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
    field->Edit(c.typed, {});
    InputField::Keys done;
    done.finish = true;
    field->Edit("", done);
    EXPECT_EQ(pp->partyPlayers[2]->playerName(), c.stored);
    EXPECT_EQ(field->text, c.stored);
  }
  // Typing keys that elsewhere go back stay with the name.
  field->SetTextWithoutNotify("ZOE");
  in()->Select(field->gameObject(), false);
  Step();
  Tap(Key::Return);  // starts editing
  ASSERT_TRUE(field->isFocused());
  for (Key k : {Key::Backspace, Key::Escape}) {
    Tap(k);
    EXPECT_EQ(manager->CurrentMenu, menu);
  }
  EXPECT_EQ(pp->partyPlayers[2]->playerName(), "ZO");
  Step();
  Tap(Key::Escape);  // not editing now: back it goes (no mode menu here, so nowhere)
  EXPECT_NE(manager->CurrentMenu, menu);
  // Written to the file at once.
  ReloadStore();
  EXPECT_EQ(GameStore::GetString("Player2Name"), "ZO");
}

TEST_F(PartyMenuFixture, ConfigureOpensTheQuickGameSetUpWhenTheSceneHasIt) {
  OpenMenu();
  // Not in this scene: the menu stays, and says why in the log.
  menu->buttonConfigure->OnSubmit();
  EXPECT_EQ(manager->CurrentMenu, menu);
  EXPECT_EQ(manager->FindMenu("NoSuchMenu"), nullptr);
  EXPECT_FALSE(manager->ShowMenuNamed("NoSuchMenu"));
  EXPECT_EQ(manager->CurrentMenu, menu);
  // A set-up menu of that name: it opens, with the party menu as the way back.
  GameObject* o = GameObject::Create(Party::kQuickGameMenuName, manager->gameObject());
  o->AddComponent<RectTransform>();
  auto* quick = o->AddComponent<RecordingMenu>();
  menu->buttonConfigure->OnSubmit();
  EXPECT_EQ(manager->CurrentMenu, quick);
  EXPECT_EQ(quick->previousMenu, menu);
  EXPECT_EQ(pp->selectedGameModeDefinition, party);  // the set-up is party mode's
}

TEST_F(PartyMenuFixture, TwoControllersChooseSidesFirstWhenTheSceneHasTheMenu) {
  for (bool sideMenu : {true, false}) {
    SCOPED_TRACE(sideMenu);
    TearDown();
    SetUp();
    Configure();
    Enable({0, 1});
    input->ConnectController("Pad A");
    input->ConnectController("Pad B");
    OpenMenu();
    Step(2);
    ASSERT_EQ(GameEngineInput::Instance()->ConnectedControllersCount(), 2);
    RecordingMenu* side = nullptr;
    if (sideMenu) {
      GameObject* o = GameObject::Create(Party::kSelectSideMenuName, manager->gameObject());
      o->AddComponent<RectTransform>();
      side = o->AddComponent<RecordingMenu>();
    }
    menu->OnStartClicked();
    EXPECT_EQ(pp->partyPlayer, pp->partyPlayers[0]);
    // Without the side selection (logged) player 1 plays on the left.
    EXPECT_EQ(manager->CurrentMenu, sideMenu ? static_cast<GameEngineMenu*>(side) : menu);
    EXPECT_EQ(manager->startingGame(), !sideMenu);
  }
}

TEST_F(PartyMenuFixture, F9SimulatesAResultOnlyInADevelopmentRun) {
  Configure();
  Enable({0, 1});
  OpenMenu();
  Tap(Key::F9);
  EXPECT_EQ(pp->partyPlayers[0]->lastRoundPlayed(), 0);
  GlobalOptions dev;
  dev.editorMode = true;
  GameEngineDebugSupport::ApplyCommandLine(dev);
  for (int turn = 0; turn < 6; ++turn) {
    SCOPED_TRACE(turn);
    const int who = Active();
    ASSERT_GE(who, 0);
    PartyPlayer* p = pp->partyPlayers[who];
    const int round = menu->currentRound;
    const int self = p->goalsSelfTotal(), other = p->goalsOtherTotal();
    Tap(Key::F9);
    EXPECT_EQ(p->lastRoundPlayed(), round);
    const int scored = p->goalsSelfTotal() - self, conceded = p->goalsOtherTotal() - other;
    EXPECT_TRUE(scored >= 0 && scored < 5) << scored;
    EXPECT_TRUE(conceded >= 0 && conceded < 5) << conceded;
    EXPECT_EQ(p->goalsSelfRound(), scored);  // the round began with this turn or the one before
    EXPECT_NE(Active(), who);                // the turn passes on
  }
  EXPECT_EQ(menu->currentRound, 4);
}

// Keyboard alone: the arrows reach every name field and button of the rows
// and the bottom bar, starting from START.
TEST_F(PartyMenuFixture, TheArrowKeysReachEveryRowAndButton) {
  Configure();
  Enable({0, 1});
  OpenMenu();
  Step(2);
  ASSERT_NE(selected(), nullptr);
  std::set<std::string> seen{selected()->name()};
  std::vector<GameObject*> todo{selected()};
  while (!todo.empty()) {
    GameObject* from = todo.back();
    todo.pop_back();
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
      in()->Select(from, false);
      Step();
      Tap(k);
      GameObject* to = selected();
      if (to && seen.insert(to->name()).second) todo.push_back(to);
    }
  }
  for (const char* name :
       {"buttonStart", "buttonConfigure", "buttonReset", "buttonBack", "inputName0", "buttonNext0",
        "buttonState0", "inputName3", "buttonState3", "buttonNext1"})
    EXPECT_TRUE(seen.count(name)) << name;
  EXPECT_FALSE(seen.count("buttonNext3"));  // hidden: participant 4 is off
}
