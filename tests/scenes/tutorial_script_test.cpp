// The tutorial as a player meets it: the game-mode menu's card clicked, the
// lessons read and closed with the keyboard, each in its turn and once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppRunFixture.h"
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
class TutorialScriptTest : public AppRunFixture {
 protected:
  TutorialScriptTest() : AppRunFixture("bq_tutorial") {}
  // The menu scene with the keyboard as player 1's, at a fixed seed.
  void Launch() {
    auto build = TestBuild();
    build.gameConfiguration.teamSelectionOverlayDelay =
        GameConfiguration().teamSelectionOverlayDelay;
    AppRunFixture::Launch(AppScenes::kMenu, build, 7);
  }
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
