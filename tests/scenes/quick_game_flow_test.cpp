// A quick game as a player meets it, driven by an input script: the modes,
// the team selection, the settings, the match to its statistics, and back
// to the team selection with both teams in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppRunFixture.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "hud/DialogTutor.h"
#include "hud/MenuPause.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuManager.h"
#include "menus/MenuSelectSide.h"
#include "menus/PanelTeamSelectJoystick.h"
#include "menus/PlayerControllerSelect.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"

namespace {
class QuickGameFlowTest : public AppRunFixture {
 protected:
  QuickGameFlowTest() : AppRunFixture("bq_quickflow") {}
  void Launch(const char* scene) { AppRunFixture::Launch(scene, TestBuild()); }
  std::string Selected() {
    EventSystem* es = EventSystem::current();
    Selectable* s = es ? es->currentSelected() : nullptr;
    return s ? s->gameObject()->name() : "nothing";
  }
};

TEST_F(QuickGameFlowTest, AQuickGameChosenWithTheKeyboardIsPlayedAndLeadsBackToItsTeams) {
  std::vector<std::string> errors;
  auto script = InputScript::Parse(
      "at 1 key tap Return    # QUICK GAME\n"
      "at 3 key tap Return    # the teams: Next\n"
      "at 5 key tap Return    # the settings: PLAY\n",
      &errors);
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
  Launch(AppScenes::kMenu);
  InputScript::Schedule(*input, *script);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 2.5f)) << currentName();
  auto* quick = app->world().FindObjectOfType<MenuGameModeQuickGame>(true);
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameSettings"); }, 2.5f)) << currentName();
  PlayerProfile* pp = PlayerProfile::Instance();
  TeamDefinition* team1 = pp->selectedTeam1;
  TeamDefinition* team2 = pp->selectedTeam2;
  ASSERT_TRUE(team1 && team2);
  EXPECT_NE(team1, team2);
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 2.5f)) << currentName();
  EXPECT_FALSE(pp->demo);
  EXPECT_EQ(pp->players, 1);
  EXPECT_EQ(pp->playersTeam[0], GameTeam::Team1);
  // The match to its final whistle and its statistics; an Easy match opens
  // with its hint, which the player OKs.
  auto ok = InputScript::Parse("at 0 key tap Return\n", &errors);
  ASSERT_TRUE(ok);
  int sinceTap = 0;
  ASSERT_TRUE(Until(
      [&] {
        MenuManager* m = MenuManager::Get();
        if (m && dynamic_cast<DialogTutor*>(m->CurrentMenu) && ++sinceTap > 30) {
          auto tap = *ok;
          for (auto& e : tap) e.frame += input->frame();
          InputScript::Schedule(*input, tap);
          sinceTap = 0;
        }
        GameObject* g = GameObject::Find("Game");
        Game* game = g ? g->GetComponent<Game>() : nullptr;
        return game && game->endMatch >= 3;
      },
      900.0f));
  // The statistics stay until the player leaves them with "Back to menu"
  // (focused, Resume being hidden).
  MenuPause* stats = nullptr;
  ASSERT_TRUE(Until(
      [&] {
        MenuManager* m = MenuManager::Get();
        stats = m ? dynamic_cast<MenuPause*>(m->CurrentMenu) : nullptr;
        return stats && stats->IsOpen() && stats->dontPause;
      },
      5.0f));
  EXPECT_FALSE(stats->buttonResume->gameObject()->activeSelf());
  app->StepFrames(15 * 60);
  ASSERT_TRUE(InScene(MenuManager::kGameScene));
  ASSERT_TRUE(MenuManager::Get() && MenuManager::Get()->CurrentMenu == stats);
  Script("at 0.1 key tap Return   # Back to menu\n");
  // Then back to the team selection, both teams restored.
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kMenu); }, 3.0f));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 3.0f)) << currentName();
  quick = app->world().FindObjectOfType<MenuGameModeQuickGame>(true);
  EXPECT_EQ(quick->leftTeamSelected, team1);
  EXPECT_EQ(quick->rightTeamSelected, team2);
  EXPECT_TRUE(quick->buttonNext->interactable);
}
TEST_F(QuickGameFlowTest, TwoControllersAloneChooseTheTeamsTheSidesAndStartTheMatch) {
  // No key and no click: two controllers, the first steers the menus.
  Launch(AppScenes::kMenu);
  Script(
      "at 0.2 controller add 0\n"
      "at 0.2 controller add 1\n"
      "at 1 button tap a 0      # QUICK GAME\n");
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 2.5f)) << currentName();
  auto* quick = app->world().FindObjectOfType<MenuGameModeQuickGame>(true);
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(Until([&] { return quick->buttonNext->interactable; }, 1.0f));
  ASSERT_EQ(Selected(), "buttonNext");
  // Up into the away side's competitions, left onto its team; there the
  // right shoulder steps the away competition on.
  Script("at 0.2 button tap dpup 0\n");
  ASSERT_TRUE(Until([&] { return Selected() != "buttonNext"; }, 1.0f)) << Selected();
  Script("at 0.2 button tap dpleft 0\n");
  ASSERT_TRUE(Until([&] { return Selected() == "panelTeamSelectRight"; }, 1.0f)) << Selected();
  const SeasonDefinition* home = quick->leftSeasonSelected;
  SeasonDefinition* before = quick->rightSeasonSelected;
  ASSERT_GE(quick->seasonNodes(false).size(), 2u);
  Script("at 0.2 button tap rightshoulder 0\n");
  ASSERT_TRUE(Until([&] { return quick->rightSeasonSelected != before; }, 1.0f));
  EXPECT_EQ(quick->leftSeasonSelected, home);  // the other side keeps its own
  ASSERT_TRUE(Until([&] { return quick->buttonNext->interactable; }, 1.0f));
  // A team of the new competition, stepped on with the stick; then Next.
  TeamDefinition* first = quick->rightTeamSelected;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Selected(), "panelTeamSelectRight");
  Script("at 0.2 axis leftx 0.9 0\nat 0.3 axis leftx 0 0\n");
  ASSERT_TRUE(Until([&] { return quick->rightTeamSelected != first; }, 1.5f));
  TeamDefinition* team2 = quick->rightTeamSelected;
  TeamDefinition* team1 = quick->leftTeamSelected;
  ASSERT_NE(team1, nullptr);
  Script("at 0.3 button tap dpdown 0\n");
  ASSERT_TRUE(Until([&] { return Selected() == "buttonNext"; }, 1.0f)) << Selected();
  Script("at 0.2 button tap a 0   # Next\n");
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameSettings"); }, 2.5f)) << currentName();
  PlayerProfile* pp = PlayerProfile::Instance();
  EXPECT_EQ(pp->selectedTeam1, team1);
  EXPECT_EQ(pp->selectedTeam2, team2);
  Script("at 0.3 button tap a 0   # PLAY\n");
  // Two controllers: each chooses its side, and Next waits for both.
  // (its buttons wait, not taking input, until every controller is ready)
  MenuSelectSide* sides = nullptr;
  ASSERT_TRUE(Until(
      [&] {
        MenuManager* m = MenuManager::Get();
        sides = m ? dynamic_cast<MenuSelectSide*>(m->CurrentMenu) : nullptr;
        return sides && sides->IsOpen();
      },
      2.5f))
      << currentName();
  ASSERT_GE(sides->players.size(), 2u);
  EXPECT_TRUE(sides->labelWaiting->gameObject()->activeInHierarchy());
  Script(
      "at 0.2 axis leftx -0.8 0\n"
      "at 0.2 axis leftx 0.8 1\n"
      "at 0.4 axis leftx 0 0\n"
      "at 0.4 axis leftx 0 1\n"
      "at 0.6 button tap a 0\n");
  ASSERT_TRUE(Until([&] { return sides->players[0]->didConfirm; }, 1.0f));
  EXPECT_EQ(sides->players[0]->team, GameTeam::Team1);
  EXPECT_EQ(sides->players[1]->team, GameTeam::Team2);
  EXPECT_FALSE(sides->players[1]->didConfirm);
  EXPECT_FALSE(sides->buttonNext->interactable);
  Script("at 0.2 button tap a 1\n");
  ASSERT_TRUE(Until([&] { return sides->buttonNext->interactable; }, 1.0f));
  Script("at 0.3 button tap a 0   # Next\n");
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 2.5f)) << currentName();
  EXPECT_EQ(pp->players, 2);
  EXPECT_EQ(pp->playersTeam[0], GameTeam::Team1);
  EXPECT_EQ(pp->playersTeam[1], GameTeam::Team2);
  EXPECT_EQ(pp->selectedTeam1, team1);
  EXPECT_EQ(pp->selectedTeam2, team2);
  // The match runs, both controllers in it.
  ASSERT_TRUE(Until(
      [&] {
        GameObject* g = GameObject::Find("Game");
        return g && g->GetComponent<Game>();
      },
      5.0f));
}
}  // namespace
