// The team selection: what it shows the first time, what it keeps and
// restores, and how choosing a competition or a team moves it.
#include "QuickGameFixture.h"

namespace {
using QuickGameTeamSelection = QuickGameFixture;

TEST_F(QuickGameTeamSelection, FirstTimeBothSidesShowTheFirstCompetitionAndNextWaitsForTheLists) {
  const std::vector<SeasonDefinition*> eligible = Eligible();
  ASSERT_GE(eligible.size(), 2u);
  EXPECT_EQ(eligible.front()->assetName, MenuGameModeQuickGame::kSeasonFirst);
  pp->selectedGameModeDefinition = Mode(false);
  manager->ShowMenu(quick, true, -1);
  // Shown, not yet settled: no team on either side, Next off.
  EXPECT_EQ(quick->leftTeamSelected, nullptr);
  EXPECT_EQ(quick->rightTeamSelected, nullptr);
  EXPECT_FALSE(NextEnabled());
  EXPECT_EQ(quick->labelQuickGame->text, "QUICK GAME");
  Settle();
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    const auto& nodes = quick->seasonNodes(left);
    ASSERT_EQ(nodes.size(), eligible.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i]->seasonDefinition(), eligible[i]) << i;
      EXPECT_EQ(nodes[i]->selected(), i == 0) << i;  // exactly one entry marked
    }
    EXPECT_EQ(left ? quick->leftSeasonSelected : quick->rightSeasonSelected, eligible.front());
    // Only quick-game competitions, and every team of the first one, by name.
    const auto& teams = quick->teamNodes(left);
    const std::vector<TeamDefinition*> expected = TeamsOf(eligible.front());
    ASSERT_EQ(teams.size(), expected.size());
    for (std::size_t i = 0; i < teams.size(); ++i)
      EXPECT_EQ(teams[i]->teamDefinition(), expected[i]) << i;
    // The right side hides its trophies.
    EXPECT_EQ(teams[0]->imageTrophy1->gameObject()->activeSelf(), left);
  }
  const std::vector<TeamDefinition*> teams = TeamsOf(eligible.front());
  EXPECT_EQ(quick->scrollViewTeamsLeft->currentPage(), 0);
  EXPECT_EQ(quick->scrollViewTeamsRight->currentPage(), 1);
  EXPECT_EQ(quick->leftTeamSelected, teams[0]);
  EXPECT_EQ(quick->rightTeamSelected, teams[1]);
  EXPECT_TRUE(NextEnabled());
  EXPECT_FALSE(quick->teamSelectBackgroundLeft->activeSelf());
  EXPECT_FALSE(quick->teamSelectBackgroundRight->activeSelf());
}

TEST_F(QuickGameTeamSelection, TheStoredSelectionComesBackAndAMissingTeamLeavesTheListsEntry) {
  const std::vector<SeasonDefinition*> eligible = Eligible();
  SeasonDefinition* l = eligible[1];
  SeasonDefinition* r = eligible.back();
  const std::vector<TeamDefinition*> lt = TeamsOf(l), rt = TeamsOf(r);
  ASSERT_GE(lt.size(), 3u);
  ASSERT_GE(rt.size(), 3u);
  struct Case {
    const char* name;
    int leftTeam;   // a team number; 0 stores none
    int rightTeam;  // 997: no team has it
    TeamDefinition* expectLeft;
    TeamDefinition* expectRight;
    int rightPage;
  };
  const Case cases[] = {
      {"both stored", lt[2]->no, rt[2]->no, lt[2], rt[2], 2},
      {"right team gone", lt[2]->no, 997, lt[2], rt[1], 1},
      {"nothing stored for the teams", -1, -1, lt[0], rt[1], 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameStore::SetString("QuickGame_LeftSeason", l->seasonName);
    GameStore::SetString("QuickGame_RightSeason", r->seasonName);
    GameStore::SetInt("QuickGame_LeftTeam", c.leftTeam);
    GameStore::SetInt("QuickGame_RightTeam", c.rightTeam);
    manager->ShowMenu(modes, true, -1);
    Settle();
    OpenTeamSelection();
    EXPECT_EQ(quick->leftSeasonSelected, l);
    EXPECT_EQ(quick->rightSeasonSelected, r);
    EXPECT_EQ(quick->leftTeamSelected, c.expectLeft);
    EXPECT_EQ(quick->rightTeamSelected, c.expectRight);
    EXPECT_EQ(quick->scrollViewTeamsRight->currentPage(), c.rightPage);
    EXPECT_TRUE(NextEnabled());
  }
  // A stored competition that no longer exists: the first eligible one.
  GameStore::SetString("QuickGame_LeftSeason", "No Such League");
  manager->ShowMenu(modes, true, -1);
  Settle();
  OpenTeamSelection();
  EXPECT_EQ(quick->leftSeasonSelected, eligible.front());
}

TEST_F(QuickGameTeamSelection, AnotherCompetitionClearsThatSideUntilItsListSettlesAndBackStoresIt) {
  OpenTeamSelection();
  const std::vector<SeasonDefinition*> eligible = Eligible();
  TeamDefinition* leftBefore = quick->leftTeamSelected;
  ASSERT_NE(leftBefore, nullptr);
  PanelSeasonSmallPreviewNode* node = quick->seasonNodes(false)[2];
  node->button->OnSubmit();  // as a click, a tap or submit does
  EXPECT_EQ(quick->rightSeasonSelected, eligible[2]);
  EXPECT_EQ(quick->rightTeamSelected, nullptr);
  EXPECT_TRUE(quick->teamSelectBackgroundRight->activeSelf());
  EXPECT_FALSE(NextEnabled());
  EXPECT_TRUE(node->selected());
  EXPECT_FALSE(quick->seasonNodes(false)[0]->selected());
  EXPECT_EQ(quick->leftTeamSelected, leftBefore);  // the other side keeps its team
  Settle();
  const std::vector<TeamDefinition*> teams = TeamsOf(eligible[2]);
  EXPECT_EQ(quick->rightTeamSelected, teams[0]);
  EXPECT_TRUE(NextEnabled());
  // Turning the list picks the team it settles on.
  quick->scrollViewTeamsRight->Next();
  app->Step();
  EXPECT_EQ(quick->rightTeamSelected, teams[0]) << "not settled yet";
  Settle();
  EXPECT_EQ(quick->rightTeamSelected, teams[1]);

  Tap(Key::Escape);  // Back stores too
  EXPECT_EQ(manager->CurrentMenu, modes);
  EXPECT_EQ(GameStore::GetString("QuickGame_RightSeason").value_or(""), eligible[2]->seasonName);
  EXPECT_EQ(GameStore::GetInt("QuickGame_RightTeam", 0), teams[1]->no);
  EXPECT_EQ(GameStore::GetInt("QuickGame_LeftTeam", 0), leftBefore->no);
  Settle();
  OpenTeamSelection();
  EXPECT_EQ(quick->rightSeasonSelected, eligible[2]);
  EXPECT_EQ(quick->rightTeamSelected, teams[1]);
}

TEST_F(QuickGameTeamSelection, ShoulderButtonsStepTheCompetitionOfTheFocusedSide) {
  OpenTeamSelection();
  ASSERT_TRUE(Opened(quick));
  const std::vector<SeasonDefinition*> eligible = Eligible();
  GameEngineInput::Instance()->SelectObject_(quick->teamSelectLeft->gameObject());
  app->Step();
  const int pad = input->ConnectController();
  app->Step();
  struct Step {
    bool right;  // RB (else LB)
    std::size_t expect;
  };
  const Step steps[] = {{false, 0}, {true, 1}, {true, 2}, {false, 1}};
  for (const Step& s : steps) {
    TapPad(pad, s.right ? PadButton::RightShoulder : PadButton::LeftShoulder);
    EXPECT_EQ(quick->leftSeasonSelected, eligible[s.expect]);
    EXPECT_EQ(quick->rightSeasonSelected, eligible[0]);  // the other side stays
  }
  // The keyboard's Q and E do the same; at the end of the list nothing moves.
  for (std::size_t i = 0; i < eligible.size() + 1; ++i) Tap(Key::E);
  EXPECT_EQ(quick->leftSeasonSelected, eligible.back());
  // Left and right on the focused frame turn its team list.
  Settle();
  const int page = quick->scrollViewTeamsLeft->currentPage();
  Tap(Key::Right);
  EXPECT_EQ(quick->scrollViewTeamsLeft->currentPage(), page + 1);
  EXPECT_EQ(GameEngineInput::Instance()->currentSelectedGameObject(),
            quick->teamSelectLeft->gameObject());
}

TEST_F(QuickGameTeamSelection, PartyModeHasItsTitleAndItsOwnKeys) {
  GameStore::SetString("QuickGame_LeftSeason", Eligible()[1]->seasonName);
  OpenTeamSelection(true);
  EXPECT_EQ(quick->labelQuickGame->text, "PARTY MODE");
  EXPECT_EQ(quick->storageKey, "PartyMode");
  // The quick game's selection is not the party's.
  EXPECT_EQ(quick->leftSeasonSelected, Eligible()[0]);
  quick->SaveSelection();
  EXPECT_EQ(GameStore::GetString("PartyMode_LeftSeason").value_or(""), Eligible()[0]->seasonName);
  EXPECT_EQ(GameStore::GetInt("PartyMode_RightTeam", 0), quick->rightTeamSelected->no);
  EXPECT_EQ(GameStore::GetString("QuickGame_LeftSeason").value_or(""), Eligible()[1]->seasonName);
}

TEST_F(QuickGameTeamSelection, NextFillsTheProfileAndOpensTheSettingsAfterTheOverlay) {
  OpenTeamSelection();
  ASSERT_TRUE(Opened(quick));
  // Next has the focus once enabled: Return goes on.
  EXPECT_EQ(GameEngineInput::Instance()->currentSelectedGameObject(),
            quick->buttonNext->gameObject());
  Tap(Key::Return);
  EXPECT_EQ(pp->selectedTeam1, quick->leftTeamSelected);
  EXPECT_EQ(pp->selectedTeam2, quick->rightTeamSelected);
  EXPECT_FALSE(pp->demo);
  EXPECT_TRUE(pp->homeMatch);
  EXPECT_EQ(pp->returnToMenuAfterGame, "MenuGameModeQuickGame");
  EXPECT_EQ(GameStore::GetInt("QuickGame_LeftTeam", 0), quick->leftTeamSelected->no);
  EXPECT_TRUE(manager->canvasLoading->activeSelf());
  app->StepFrames(static_cast<int>(MenuGameModeQuickGame::OverlayDelay() * 60.0f) - 10);
  EXPECT_EQ(manager->CurrentMenu, quick);
  Tap(Key::Escape);  // no way back while the overlay shows
  EXPECT_EQ(manager->CurrentMenu, quick);
  app->StepFrames(20);
  EXPECT_EQ(manager->CurrentMenu, settings);
  EXPECT_FALSE(manager->canvasLoading->activeSelf());
}

TEST_F(QuickGameTeamSelection, TeamEntriesShowStrengthsAndTrophiesOfTheGameMode) {
  OpenTeamSelection();
  TeamDefinition* team = quick->teamNodes(true)[0]->teamDefinition();
  SeasonManager::Instance()->saveTrophy(*Mode(false), *team, SeasonManager::Trophy::Gold);
  manager->ShowMenu(modes, true, -1);
  Settle();
  OpenTeamSelection();
  PanelTeamNode* node = quick->teamNodes(true)[0];
  EXPECT_EQ(node->labelTeamName->text, team->nameTeam);
  EXPECT_EQ(node->labelTeamValueOff->text, std::to_string(team->offense));
  EXPECT_EQ(node->labelTeamValueDef->text, std::to_string(team->defense));
  EXPECT_EQ(node->labelTeamValueGoal->text, std::to_string(team->goal));
  EXPECT_EQ(node->imageTrophy1->sprite, node->spriteGold);
  EXPECT_EQ(node->imageTrophy2->sprite, nullptr);  // nothing won: left as it was
  EXPECT_EQ(quick->teamNodes(true)[1]->imageTrophy1->sprite, nullptr);
  // Logos are painted for the entries next to the centre only.
  const auto& right = quick->teamNodes(false);
  ASSERT_GE(right.size(), 4u);
  EXPECT_TRUE(right[0]->logoShown() && right[1]->logoShown() && right[2]->logoShown());
  EXPECT_FALSE(right[3]->logoShown());
  if (right[1]->teamDefinition()->logo.present) {
    EXPECT_EQ(right[1]->imageLogo->sprite, MenuPictures::TeamLogo(*right[1]->teamDefinition()));
  }
  EXPECT_EQ(right[3]->imageLogo->sprite, nullptr);
}
}  // namespace

namespace {
TEST_F(QuickGameTeamSelection, ATeamCardShowsTheNameInCapitalsAndTheStrengthsLine) {
  TeamDefinition team;
  team.nameTeam = "Riverside Rovers";
  team.goal = 71;
  team.offense = 8;
  team.defense = 100;
  GameObject* card = GameObject::Create("card");
  card->SetActive(false);  // woken once whole, as a copy of a template is
  for (const char* n : {"labelName", "stats"}) {
    GameObject* o = GameObject::Create(n, card);
    o->AddComponent<RectTransform>();
    o->AddComponent<Text>();
  }
  GameObject::Create("logo", card)->AddComponent<Image>();
  auto* node = card->AddComponent<TeamNode>();
  node->teamDefinition = &team;
  card->SetActive(true);
  app->Step();
  EXPECT_EQ(card->name(), "Riverside Rovers");
  EXPECT_EQ(node->labelName->text, "RIVERSIDE ROVERS");
  EXPECT_EQ(node->stats->text, "Goal:71  Offense:8  Defense:100");
  EXPECT_EQ(node->logo->sprite, nullptr);  // the content describes no logo
}
}  // namespace
