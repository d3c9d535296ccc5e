// A quick game as a player meets it, driven by an input script: the modes,
// the team selection, the settings, the match to its statistics, and back
// to the team selection with both teams in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "hud/DialogTutor.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"

namespace {
class QuickGameFlowTest : public GameTestFixture {
 protected:
  QuickGameFlowTest() : GameTestFixture("bq_quickflow") {}
  void ResetServices() override {
    GameTestFixture::ResetServices();
    Game::ResetStatics();
    MatchServices::Reset();
    GameEngineInput::ResetForTests();
    GameEngineAudio::ResetForTests();
    GameEngineKeyHandler::menuState = nullptr;
    GameEngineMenu::showNewsFeed = nullptr;
    GameEngineMenu::newsFeedShowing = nullptr;
  }
  // A Linux build with short waits.
  static void Configure() {
    GameEngineBuildConfiguration c;
    c.configurationName = "Test";
    c.buildTarget = NorvellaneBuildTarget::Linux;
    c.appName = "brasquell-test";
    c.gameVersion = "1.9";
    c.IsKeyboardSupported = true;
    c.IsMouseSupported = true;
    c.storageFileKey = std::string(32, 'k');
    c.patchCacheKey = "0123456789abcdef0123456789ABCDEF";
    c.gameConfiguration.splashDelay = 1.0f;
    c.gameConfiguration.menuOverlayDelay = 0.5f;
    c.gameConfiguration.startGameDelay = 0.5f;
    c.gameConfiguration.teamSelectionOverlayDelay = 0.5f;
    GameEngineBuildSettings s;
    s.activeConfigurationName = c.configurationName;
    s.configurations = {c};
    GameEngineBuildSettings::ReplaceForTests(s);
  }
  void Launch(const char* scene) {
    StopApp();
    ResetServices();
    Configure();
    input = new ScriptedInput();
    Screen::Set(1280, 720, 96, false);
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    Screen::Set(1280, 720, 96, false);
    GameServices::RegisterAll();
    GameEngine::Instance();
    ASSERT_TRUE(PlayerProfile::Instance()->contentLoaded());
    AppScenes::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadScene(scene));
    app->Step();
  }
  bool Until(const std::function<bool()>& done, float seconds) {
    return app->StepUntil(done, static_cast<int>(seconds * 60.0f));
  }
  std::string Current() {
    MenuManager* m = MenuManager::Get();
    return m && m->CurrentMenu ? m->CurrentMenu->gameObject()->name() : "";
  }
  bool MenuOpen(const char* name) {
    MenuManager* m = MenuManager::Get();
    GameEngineMenu* c = m ? m->CurrentMenu : nullptr;
    return c && c->gameObject()->name() == name && c->IsOpen() && c->_canvasGroup &&
           c->_canvasGroup->interactable;
  }
  bool InScene(const char* name) { return app->world().activeSceneName() == name; }
  ScriptedInput* input = nullptr;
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
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 2.5f)) << Current();
  auto* quick = app->world().FindObjectOfType<MenuGameModeQuickGame>(true);
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameSettings"); }, 2.5f)) << Current();
  PlayerProfile* pp = PlayerProfile::Instance();
  TeamDefinition* team1 = pp->selectedTeam1;
  TeamDefinition* team2 = pp->selectedTeam2;
  ASSERT_TRUE(team1 && team2);
  EXPECT_NE(team1, team2);
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 2.5f)) << Current();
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
  // Then back to the team selection, both teams restored.
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kMenu); }, 15.0f));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 3.0f)) << Current();
  quick = app->world().FindObjectOfType<MenuGameModeQuickGame>(true);
  EXPECT_EQ(quick->leftTeamSelected, team1);
  EXPECT_EQ(quick->rightTeamSelected, team2);
  EXPECT_TRUE(quick->buttonNext->interactable);
}
}  // namespace
