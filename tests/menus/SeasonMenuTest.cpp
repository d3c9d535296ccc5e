// The competition menu built from its layout over the shipped content, driven
// through its operations as its controls call them.
#include <algorithm>

#include "MenuFixture.h"
#include "competitions/SeasonManager.h"
#include "menus/MenuGameModeSeason.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuSeasonDone.h"
#include "menus/PanelKnockoutNode.h"
#include "menus/PanelRoundTableEntry.h"
#include "menus/PanelSeasonNode.h"
#include "menus/SeasonPictures.h"
#include "menus/SeasonTexts.h"
#include "platform/ui/SnappingPager.h"
#include "profile/PlayerProfile.h"

namespace {
// Each test gets a fresh profile, fresh season state and a menu built from its layout. Open shows
// the menu for one entry; the tests then call its handlers directly and read labels, colours and
// active flags back from its panels.
class SeasonMenu : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    PlayerProfile::ResetForTests();
    SeasonManager::ResetForTests();
    SeasonPictures::Clear();
    pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
    // An empty handler stands in for persisting, so what a test does to a season is not written
    // out through it.
    SeasonManager::Instance()->SetPersistHandler([] {});
    MenuLayouts::Prepare();
    menu =
        dynamic_cast<MenuGameModeSeason*>(MenuLayouts::BuildMenu("MenuGameModeSeason", managerObj));
    // The cast gives null for a menu of another type as well; a fatal failure here keeps gtest
    // from running the test body, which uses menu unchecked.
    ASSERT_NE(menu, nullptr);
  }
  // Runs even when SetUp stopped early, and clears the shared state again so that a season started
  // here is not running in the next test.
  void TearDown() override {
    SeasonPictures::Clear();
    PlayerProfile::ResetForTests();
    SeasonManager::ResetForTests();
    MenuFixture::TearDown();
  }
  GameModeDefinition* Entry(const std::string& asset) {
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == asset) return g;
    ADD_FAILURE() << "no entry " << asset;
    return nullptr;
  }
  SeasonDefinition* Season(const std::string& asset) {
    for (SeasonDefinition* s : pp->seasonDefinitions)
      if (s->assetName == asset) return s;
    ADD_FAILURE() << "no competition " << asset;
    return nullptr;
  }
  // Opens the menu for the entry and pages to the competition.
  void Open(const std::string& entry, const std::string& season = "") {
    // The entry is set first because the last played season is stored for it, and both must be in
    // place before the menu opens and chooses its page.
    pp->selectedGameModeDefinition = Entry(entry);
    if (!season.empty()) pp->SetLastPlayedSeason(*Season(season), *pp->selectedGameModeDefinition);
    manager->ShowMenu(menu, false, 0.0f);
    ASSERT_TRUE(UntilOpened(menu));
  }
  // Gives the table rows in child order, which the group test relies on. Inactive children are
  // left out, as are children without a row component.
  std::vector<PanelRoundTableEntry*> Rows() {
    std::vector<PanelRoundTableEntry*> rows;
    for (GameObject* c : menu->panelRoundTableContent->children())
      if (c->activeSelf())
        if (auto* r = c->GetComponent<PanelRoundTableEntry>()) rows.push_back(r);
    return rows;
  }
  PlayerProfile* pp = nullptr;
  MenuGameModeSeason* menu = nullptr;
};
}  // namespace

TEST_F(SeasonMenu, AnEntryListsOnlyItsCompetitionsWithTheLastPlayedOneSelected) {
  // Not the first by name: "Coastline League" and "... Medium" sort before it.
  Open("GameModeSeasonLeagues", "SeasonCoastlineLeagueShort");
  const GameModeDefinition* mode = pp->selectedGameModeDefinition;
  ASSERT_TRUE(mode->filterSeasons.has_value());
  // The count catches missing pages, the loop below catches foreign ones.
  EXPECT_EQ(menu->scrollViewSeasons->pageCount(), int(mode->filterSeasons->size()));
  GameObject* content = menu->scrollViewSeasons->currentEntry()->parent();
  for (GameObject* page : content->children()) {
    if (!page->activeSelf()) continue;
    const SeasonDefinition* s = page->GetComponent<PanelSeasonNode>()->seasonDefinition;
    EXPECT_NE(std::find(mode->filterSeasons->begin(), mode->filterSeasons->end(), s),
              mode->filterSeasons->end())
        << s->assetName;
  }
  ASSERT_NE(menu->selectedSeason, nullptr);
  EXPECT_EQ(menu->selectedSeason->assetName, "SeasonCoastlineLeagueShort");
  EXPECT_GT(menu->scrollViewSeasons->currentPage(), 0);
  // Not running: the team selection face.
  EXPECT_EQ(menu->buttonLabelNext->text, "START SEASON");
  EXPECT_TRUE(menu->panelTeamSelect->activeSelf());
  EXPECT_FALSE(menu->panelSeasonInfo->activeSelf());
  EXPECT_TRUE(menu->buttonNext->interactable);
}

TEST_F(SeasonMenu, AFreshCupShowsUpcomingOnEverySeededNodeAndTintsTheUsersNode) {
  Open("GameModeSeasonCups", "SeasonFoundersCup");
  ASSERT_EQ(menu->selectedSeason->assetName, "SeasonFoundersCup");
  menu->OnNextClicked();  // START SEASON
  ASSERT_TRUE(pp->IsSeasonRunning(*menu->selectedSeason));
  EXPECT_EQ(menu->buttonLabelNext->text, "CONTINUE");
  EXPECT_EQ(menu->labelSeasonInfoStat->text, "Knock Out Phase");
  int seeded = 0, user = 0;
  // Tries every name of a 7 by 4 grid and skips those without an object, so the loop does not need
  // to know the shape of the tree.
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 4; ++y) {
      GameObject* o = menu->panelKnockOut->FindDescendant("PanelKnockoutNode." + std::to_string(x) +
                                                          "." + std::to_string(y));
      if (!o) continue;
      auto* node = o->GetComponent<PanelKnockoutNode>();
      SCOPED_TRACE(o->name());
      const bool filled = node->labelTeamLeft->gameObject()->activeSelf();
      if (filled) {
        ++seeded;
        EXPECT_EQ(node->labelScore->text, "upcoming...");
        const bool mine = node->labelTeamLeft->text == menu->selectedTeam->nameShort ||
                          node->labelTeamRight->text == menu->selectedTeam->nameShort;
        user += mine;
        EXPECT_EQ(node->background->color, mine ? MenuGameModeSeason::kNodeUser : glm::vec4{1.0f});
      } else {
        EXPECT_EQ(node->labelScore->text, "");
        EXPECT_EQ(node->background->color, MenuGameModeSeason::kNodeEmpty);
      }
    }
  // Two teams share a node, so 8 teams would fill 4 nodes. Later rounds have no teams yet and must
  // stay empty.
  EXPECT_EQ(seeded, menu->selectedSeason->KoTeams / 2);
  EXPECT_EQ(user, 1);
}

TEST_F(SeasonMenu, TheChampionshipTableHasSixGroupRowsWithPlacesOneToFour) {
  Open("GameModeSeasonNations", "SeasonEM");
  ASSERT_EQ(menu->selectedSeason->assetName, "SeasonEM");
  menu->OnNextClicked();
  const auto rows = Rows();
  int groups = 0, place = 0;
  for (PanelRoundTableEntry* r : rows) {
    const std::string t = r->labelTeam->text;
    // rfind with position 0 matches at the start of the text and nowhere else, which makes it a
    // prefix test.
    if (t.rfind("GROUP ", 0) == 0) {
      ++groups;
      // groups was raised just before, so the first header must read GROUP 1 and the headers must
      // come in order.
      EXPECT_EQ(t, "GROUP " + std::to_string(groups));
      EXPECT_EQ(r->labelPoints->text, "");
      EXPECT_FALSE(r->imageLogo->gameObject()->activeSelf());
      // Places start again under every header, so the next team row must carry place 1.
      place = 0;
      continue;
    }
    ++place;
    // One-digit places are led in by two spaces, as SeasonTexts::TablePlace writes them: "  1. "
    // for the first.
    EXPECT_EQ(t.rfind("  " + std::to_string(place) + ". ", 0), 0u) << t;
    EXPECT_LE(place, 4);
  }
  EXPECT_EQ(groups, 6);
  // 6 headers and 6 x 4 teams make 30 rows.
  EXPECT_EQ(rows.size(), 30u);
}

TEST_F(SeasonMenu, AFinishedLeagueShowsFinishedAndOnlyResetLeadsOn) {
  Open("GameModeSeasonLeagues", "SeasonCoastlineLeagueShort");
  menu->OnNextClicked();
  SeasonManager* sm = SeasonManager::Instance();
  // The bound of 100 days turns a league that does not end into a failed assertion below instead
  // of a hang.
  for (int day = 0; day < 100 && !sm->isSeasonFinished(*menu->selectedSeason); ++day) {
    EXPECT_TRUE(menu->buttonNext->interactable);
    menu->Simulate(1);
  }
  ASSERT_TRUE(sm->isSeasonFinished(*menu->selectedSeason));
  EXPECT_EQ(menu->buttonLabelNext->text, "FINISHED");
  EXPECT_FALSE(menu->buttonNext->interactable);
  EXPECT_TRUE(menu->panelSeasonComplete->activeSelf());
  EXPECT_TRUE(menu->imageSeasonCompleteTrophy->gameObject()->activeSelf());
  // Next does nothing now.
  menu->OnNextClicked();
  EXPECT_EQ(menu->buttonLabelNext->text, "FINISHED");
  // ShowsTrophy takes no argument; the finished season is handed to it through the selected entry.
  pp->selectedGameModeDefinition->seasonDefinition = menu->selectedSeason;
  EXPECT_TRUE(MenuSeasonDone::ShowsTrophy());

  // The reset goes through a dialog. The first 30 frames give it time to become the current menu,
  // the 30 after the confirmation let the answer take effect.
  menu->OnResetSeason();
  Step(30);
  auto* dialog = dynamic_cast<Dialog*>(manager->CurrentMenu);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelHeader->text, "RESET SEASON");
  EXPECT_EQ(dialog->labelTitle->text, "Please confirm that you want to reset this season!");
  dialog->OnRightButtonClicked();
  Step(30);
  EXPECT_FALSE(pp->IsSeasonRunning(*menu->selectedSeason));
  EXPECT_EQ(menu->buttonLabelNext->text, "START SEASON");
  EXPECT_TRUE(menu->buttonNext->interactable);
}

// Third place in a group must not pass for third place in the competition. The test writes that
// state into storage instead of playing the group stage.
TEST_F(SeasonMenu, AChampionshipLeftThirdInItsGroupShowsNoTrophy) {
  Open("GameModeSeasonNations", "SeasonEM");
  SeasonDefinition* em = menu->selectedSeason;
  menu->OnNextClicked();
  using K = SeasonManager::StorageKey;
  // After the group stage, third and out.
  SeasonManager::saveSeasonValue(*em, K::SeasonRound, em->rounds + 1);
  // By itself a final rank of 3 has a text of its own, "YOU WON THE THIRD PLACE"; the 0 stored for
  // the knock-out on the next line has to rule the trophy out.
  SeasonManager::saveSeasonValue(*em, K::SeasonLastFinishingRank, 3);
  SeasonManager::saveSeasonValue(*em, K::SeasonQualifiedKO, 0);
  // The values were written past the menu, so its panels have to be rebuilt before they are read.
  menu->RebuildSeason();
  EXPECT_EQ(menu->buttonLabelNext->text, "FINISHED");
  EXPECT_NE(menu->labelSeasonCompleteResult->text.find("NOT QUALIFIED"), std::string::npos);
  EXPECT_FALSE(menu->imageSeasonCompleteTrophy->gameObject()->activeSelf());
  pp->selectedGameModeDefinition->seasonDefinition = em;
  EXPECT_FALSE(MenuSeasonDone::ShowsTrophy());
}

// One lost game ends the cup for the user, yet the remaining rounds must be decided as well, so
// that the season counts as finished after a single press.
TEST_F(SeasonMenu, ACupLostInItsFirstRoundIsPlayedOutAndShowsFinished) {
  Open("GameModeSeasonCups", "SeasonFoundersCup");
  SeasonDefinition* cup = menu->selectedSeason;
  menu->OnNextClicked();
  ASSERT_TRUE(pp->IsSeasonRunning(*cup));
  ASSERT_NE(pp->selectedTeam2, nullptr);
  menu->Simulate(2);  // LOSS 0 : 3
  SeasonManager* sm = SeasonManager::Instance();
  ASSERT_TRUE(sm->isSeasonFinished(*cup));
  EXPECT_EQ(menu->buttonLabelNext->text, "FINISHED");
  EXPECT_FALSE(menu->buttonNext->interactable);
  EXPECT_FALSE(menu->imageSeasonCompleteTrophy->gameObject()->activeSelf());
  // The final is decided and the tree shows it.
  auto* final = menu->panelKnockOut->FindDescendant("PanelKnockoutNode.3.0")
                    ->GetComponent<PanelKnockoutNode>();
  EXPECT_TRUE(final->labelTeamLeft->gameObject()->activeSelf());
  EXPECT_TRUE(final->labelTeamRight->gameObject()->activeSelf());
  EXPECT_NE(final->labelScore->text, "upcoming...");
  EXPECT_NE(final->labelScore->text, "");
  // Further presses change nothing.
  menu->Simulate(1);
  menu->OnNextClicked();
  EXPECT_EQ(menu->buttonLabelNext->text, "FINISHED");
  pp->selectedGameModeDefinition->seasonDefinition = cup;
  EXPECT_FALSE(MenuSeasonDone::ShowsTrophy());
}

TEST_F(SeasonMenu, ABestOfThreeNodeShowsTheWinsThenTheGamesResults) {
  Open("GameModeSeasonLeagues", "SeasonSunvaleLeague");
  SeasonDefinition* league = menu->selectedSeason;
  ASSERT_EQ(league->KoBestof, 3);
  menu->OnNextClicked();
  TeamDefinition* mine = pp->selectedTeam1;
  ASSERT_NE(mine, nullptr);
  // Takes the first team unless that is the user's, else the second, so the two sides differ.
  TeamDefinition* other = league->teams[0] == mine ? league->teams[1] : league->teams[0];
  // After the round robin, one game of the quarter-final played: 2 : 1 for the slot's first team.
  SeasonManager* sm = SeasonManager::Instance();
  SeasonManager::saveSeasonValue(*league, SeasonManager::StorageKey::SeasonRound,
                                 league->rounds + 1);
  // With the round past the last one of the table, this 1 puts the user into the knock-out phase;
  // the championship test stores 0 under the same key and is out.
  SeasonManager::saveSeasonValue(*league, SeasonManager::StorageKey::SeasonQualifiedKO, 1);
  // Round 1, slot 0 is the node PanelKnockoutNode.1.0 read below. The wins are stored as 1 and 0,
  // the game's own result separately as text.
  sm->saveSeasonKO(*league, 1, 0, mine, other, 1, 0);
  sm->saveSeasonKOscores(*league, 1, 0, "2 : 1");
  menu->RebuildSeason();
  auto* node = menu->panelKnockOut->FindDescendant("PanelKnockoutNode.1.0")
                   ->GetComponent<PanelKnockoutNode>();
  EXPECT_EQ(node->labelScore->text, "1 : 0(2 : 1)");
  EXPECT_EQ(node->background->color, MenuGameModeSeason::kNodeUser);
  EXPECT_EQ(menu->labelSeasonInfoStat->text, "Knock Out Phase");
  EXPECT_FALSE(menu->labelSeasonInfoTeamLeftStat->gameObject()->activeSelf());
  EXPECT_EQ(pp->selectedTeam2, other);
  // With a table and a tree the knock-out phase opens on the tree, page 2.
  EXPECT_EQ(menu->scrollViewSeasonInfo->currentPage(), 2);
  EXPECT_EQ(menu->scrollViewSeasonInfo->currentEntry(), menu->panelKnockOut);
  // In the knock-out phase only the user's row is highlighted in the table.
  int highlighted = 0;
  for (PanelRoundTableEntry* r : Rows())
    highlighted += r->panelHighlight && r->panelHighlight->gameObject()->activeSelf();
  EXPECT_EQ(highlighted, 1);
}

TEST(SeasonTexts, KnockoutScoresAndTableCells) {
  struct Case {
    bool empty;
    int w1, w2, bestOf;
    const char* results;
    const char* shown;
  };
  // The rows follow the choice between forms: an empty node has no text, no wins yet gives
  // "upcoming...", best of one shows the bare result, and longer series put the wins before the
  // results, so 1 and 1 with "2 : 1 0 : 1" gives "1 : 1(2 : 1 0 : 1)".
  for (const Case& c :
       {Case{true, 0, 0, 1, "", ""}, Case{false, 0, 0, 3, "", "upcoming..."},
        Case{false, 1, 0, 1, "2 : 1", "2 : 1"}, Case{false, 1, 0, 3, "2 : 1", "1 : 0(2 : 1)"},
        Case{false, 1, 1, 3, "2 : 1 0 : 1", "1 : 1(2 : 1 0 : 1)"}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(SeasonTexts::KnockoutScore(c.empty, c.w1, c.w2, c.bestOf, c.results), c.shown);
  }
  EXPECT_EQ(SeasonTexts::TablePlace(7, "Oarford"), "  7. Oarford");
  EXPECT_EQ(SeasonTexts::TablePlace(12, "Oarford"), "12. Oarford");
  EXPECT_EQ(SeasonTexts::RankText(2, 9), "Rank 2 , 9 points");
  EXPECT_EQ(SeasonTexts::RoundText(3, 10), "Round 3 / 10");
  EXPECT_EQ(SeasonTexts::ShareText(2, "Cup", 3),
            "I just got the second place in Cup at difficulty pro!");
  // Rank 1 has a sentence of its own, while rank 4 is past the places worth sharing and gives an
  // empty text.
  EXPECT_EQ(SeasonTexts::ShareText(1, "Cup", 9), "I just won the Cup at difficulty easy!");
  EXPECT_EQ(SeasonTexts::ShareText(4, "Cup", 0), "");
  EXPECT_EQ(SeasonTexts::DoneText(3), "YOU WON THE THIRD PLACE");
}
