// A party round as the players meet it: the whole application from its
// splash, driven by an input script of clicks and keys. The fixture is chosen
// through the team selection and the settings; two participants take their
// turns; each leaves the match from the pause menu before its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppRunFixture.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuGameModePartyMode.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuGameSettings.h"
#include "menus/MenuManager.h"
#include "menus/PartyModePlayer.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/util/Random.h"
#include "profile/GameStore.h"
#include "profile/PartyPlayer.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"

namespace {
class PartyModeRunTest : public AppRunFixture {
 protected:
  PartyModeRunTest() : AppRunFixture("bq_party_run") {}

  void Launch() { AppRunFixture::Launch(AppScenes::kSplash, TestBuild(), 2212); }
  MenuGameModePartyMode* PartyMenu() {
    MenuManager* m = MenuManager::Get();
    auto* p = m ? dynamic_cast<MenuGameModePartyMode*>(m->CurrentMenu) : nullptr;
    return p && p->IsOpen() && p->_canvasGroup && p->_canvasGroup->interactable ? p : nullptr;
  }
  // A click on the middle of an element, as the player sees it on screen.
  void ClickOn(GameObject* o, float in) {
    auto* rt = o->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    const glm::vec2 c = rt->screenRect().center();
    Script("at " + std::to_string(in) + " click " + std::to_string(static_cast<int>(c.x)) + " " +
           std::to_string(static_cast<int>(720.0f - c.y)) + "\n");
  }
  std::string Where() {
    MenuManager* m = MenuManager::Get();
    return app->world().activeSceneName() + " / " +
           (m && m->CurrentMenu ? m->CurrentMenu->gameObject()->name() : "no menu");
  }
};
}  // namespace

TEST_F(PartyModeRunTest, TwoParticipantsPlayARoundFromTheModeMenu) {
  // Clicks at 1280x720: the party card of the mode menu; in the party menu
  // CONFIGURE leads through the team selection (Return: Next) and the
  // settings (the 2-minute length, Return: Next) back to the party menu.
  // Then the enable buttons of the first two rows and START. In the match, P
  // pauses; Right then Return is "Back to menu".
  std::vector<std::string> errors;
  auto script = InputScript::Parse(
      "at 5 click 854 400       # PARTY MODE\n"
      "at 7 click 873 616       # CONFIGURE\n",
      &errors);
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
  Launch();
  InputScript::Schedule(*input, *script);
  PlayerProfile* pp = PlayerProfile::Instance();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 8.0f)) << Where();
  auto* quick = app->world().FindObjectOfType<MenuGameModeQuickGame>(true);
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(pp->selectedGameModeDefinition && pp->selectedGameModeDefinition->partyMode);
  EXPECT_EQ(quick->storageKey, "PartyMode");
  EXPECT_EQ(quick->labelQuickGame->text, "PARTY MODE");
  ASSERT_TRUE(Until([&] { return quick->buttonNext->interactable; }, 1.0f));
  TeamDefinition* left = quick->leftTeamSelected;
  TeamDefinition* right = quick->rightTeamSelected;
  ASSERT_TRUE(left && right);
  Script("at 0.5 key tap Return   # Next");
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameSettings"); }, 3.0f)) << Where();
  auto* settings = app->world().FindObjectOfType<MenuGameSettings>(true);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->labelConfigure->text, "CONFIGURE PARTY MODE");
  ASSERT_TRUE(settings->imageMatchTime2->gameObject()->activeInHierarchy());
  ClickOn(settings->imageMatchTime2->gameObject(), 0.3f);
  ASSERT_TRUE(Until([&] { return pp->time == 4; }, 1.0f)) << pp->time;
  ClickOn(settings->buttonNext->gameObject(), 0.3f);
  ASSERT_TRUE(Until([&] { return PartyMenu() != nullptr; }, 3.0f)) << Where();
  // The selection went under the party keys, the options under the party mode.
  EXPECT_EQ(GameStore::GetInt(MenuGameModePartyMode::kLeftTeamKey, -1), left->no);
  EXPECT_EQ(GameStore::GetInt(MenuGameModePartyMode::kRightTeamKey, -1), right->no);
  EXPECT_TRUE(GameStore::GetString(MenuGameModePartyMode::kLeftSeasonKey).has_value());
  EXPECT_EQ(pp->time, 4);
  MenuGameModePartyMode* party = PartyMenu();
  EXPECT_EQ(party->leftTeamSelected, left);
  EXPECT_EQ(party->rightTeamSelected, right);
  EXPECT_EQ(party->labelConfigure->text, "CHANGE");

  // The enable buttons of the first two rows, START; then the match.
  ClickOn(party->players[0]->buttonState->gameObject(), 0.5f);
  ClickOn(party->players[1]->buttonState->gameObject(), 1.0f);
  ClickOn(party->buttonStart->gameObject(), 1.5f);
  Script(
      "at 6.5 key tap p         # pause\n"
      "at 7.5 key tap Right\n"
      "at 8 key tap Return      # back to menu before the end\n"
      "at 11.5 click 1126 615   # START: player 2's match\n"
      "at 16.5 key tap p\n"
      "at 17.5 key tap Right\n"
      "at 18 key tap Return\n");
  PartyPlayer* p1 = pp->partyPlayers[0];
  PartyPlayer* p2 = pp->partyPlayers[1];

  ASSERT_TRUE(Until([&] { return InScene("Game"); }, 4.0f)) << Where();
  EXPECT_EQ(pp->time, 4);  // the party's 2-minute match
  EXPECT_EQ(pp->selectedTeam1, left);
  EXPECT_EQ(pp->selectedTeam2, right);
  EXPECT_TRUE(p1->isEnabled() && p2->isEnabled());
  EXPECT_EQ(pp->partyPlayer, p1);
  EXPECT_EQ(p1->lastRoundPlayed(), 1);
  ASSERT_TRUE(Until([&] { return InScene("Menu") && PartyMenu(); }, 8.0f)) << Where();
  EXPECT_EQ(p1->goalsOtherRound(), 5);  // left before the end
  EXPECT_EQ(p1->goalsSelfRound(), 0);
  MenuGameModePartyMode* menu = PartyMenu();
  ASSERT_NE(menu->activePlayer, nullptr);
  EXPECT_EQ(menu->activePlayer->player, p2);
  EXPECT_EQ(menu->players[0]->labelNext->text, "WAITING");
  EXPECT_EQ(menu->players[0]->labelRoundGoals->text, "0 : 5");

  ASSERT_TRUE(Until([&] { return InScene("Game"); }, 5.0f)) << Where();
  EXPECT_EQ(pp->partyPlayer, p2);
  ASSERT_TRUE(Until([&] { return InScene("Menu") && PartyMenu(); }, 8.0f)) << Where();
  menu = PartyMenu();
  // Both left 0:5: the round is over, level, so both win it and nobody loses.
  EXPECT_EQ(p2->goalsOtherRound(), 5);
  EXPECT_EQ(menu->currentRound, 2);
  EXPECT_EQ(menu->labelRound->text, "Round 2");
  for (PartyPlayer* p : {p1, p2}) {
    EXPECT_EQ(p->wonRounds(), 1);
    EXPECT_EQ(p->lostRounds(), 0);
    EXPECT_EQ(p->goalsOtherTotal(), 5);
  }
  ASSERT_NE(menu->activePlayer, nullptr);
  EXPECT_EQ(menu->activePlayer->player, p1);
  EXPECT_TRUE(menu->players[0]->imageRoundWinner->activeInHierarchy());
}
