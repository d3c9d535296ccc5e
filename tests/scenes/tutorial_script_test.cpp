// The tutorial as a player meets it: the game-mode menu's card clicked, the
// lessons read and closed with the keyboard, each in its turn and once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/MatchServices.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"

namespace {
class TutorialScriptTest : public GameTestFixture {
 protected:
  TutorialScriptTest() : GameTestFixture("bq_tutorial") {}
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
  // The menu scene of a Linux build with short waits.
  void Launch() {
    StopApp();
    ResetServices();
    Random::InitState(7);
    GameEngineBuildConfiguration c;
    c.configurationName = "Test";
    c.buildTarget = NorvellaneBuildTarget::Linux;
    c.appName = "brasquell-test";
    c.gameVersion = "1.9";
    c.storageFileKey = std::string(32, 'k');
    c.IsKeyboardSupported = true;  // a desktop: the keyboard is player 1's
    c.IsMouseSupported = true;
    c.gameConfiguration.splashDelay = 1.0f;
    c.gameConfiguration.menuOverlayDelay = 0.5f;
    c.gameConfiguration.startGameDelay = 0.5f;
    GameEngineBuildSettings s;
    s.activeConfigurationName = c.configurationName;
    s.configurations = {c};
    GameEngineBuildSettings::ReplaceForTests(s);
    input = new ScriptedInput();
    Screen::Set(1280, 720, 96, false);
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    Screen::Set(1280, 720, 96, false);
    GameServices::RegisterAll();
    GameEngine::Instance();
    ASSERT_TRUE(PlayerProfile::Instance()->contentLoaded());
    AppScenes::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadScene(AppScenes::kMenu));
    app->Step();
  }
  bool Until(const std::function<bool()>& done, float seconds) {
    return app->StepUntil(done, static_cast<int>(seconds * 60.0f));
  }
  GameEngineMenu* current() {
    MenuManager* m = MenuManager::Get();
    return m ? m->CurrentMenu : nullptr;
  }
  // A dialog in front, opened and taking input.
  Dialog* OpenDialog() {
    auto* d = dynamic_cast<Dialog*>(current());
    return d && d->IsOpen() && d->_canvasGroup && d->_canvasGroup->interactable ? d : nullptr;
  }
  void Tap(Key k) {
    input->state.setKey(k, true);
    app->Step();
    input->state.setKey(k, false);
    app->Step();
  }
  ScriptedInput* input = nullptr;
};

TEST_F(TutorialScriptTest, TheCardStartsTheLessonsInTheirOrderEachOnce) {
  Launch();
  ASSERT_TRUE(Until(
      [&] {
        return current() && current()->gameObject()->name() == "MenuGameMode" &&
               current()->IsOpen();
      },
      3.0f));
  std::vector<std::string> errors;
  auto script = InputScript::Parse("at 0.5 click 522 390   # the tutorial card\n", &errors);
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
  InputScript::Schedule(*input, *script);
  ASSERT_TRUE(
      Until([&] { return app->world().activeSceneName() == MenuManager::kGameScene; }, 4.0f));
  Game* game = nullptr;
  ASSERT_TRUE(Until(
      [&] {
        GameObject* o = GameObject::Find("Game");
        game = o ? o->GetComponent<Game>() : nullptr;
        return game && game->settings;  // started
      },
      2.0f));
  EXPECT_TRUE(game->isTutor);
  // Read each lesson for a second, then Return. Team 2 comes for the ball by itself.
  std::vector<std::string> lessons;
  for (int f = 0; f < 90 * 60 && lessons.size() < 6; ++f) {
    if (Dialog* d = OpenDialog()) {
      lessons.push_back(d->labelHeader ? d->labelHeader->text : "?");
      app->StepFrames(60);
      ASSERT_EQ(OpenDialog(), d);  // it waits for the key
      EXPECT_TRUE(Game::IsPause());
      Tap(Key::Return);
      continue;
    }
    app->Step();
  }
  EXPECT_EQ(lessons, (std::vector<std::string>{"WELCOME", "RUNNING", "OFFENSE", "DEFENSE"}));
  EXPECT_EQ(game->tutorShown, 4);
  EXPECT_FALSE(Game::IsPause());
}
}  // namespace
