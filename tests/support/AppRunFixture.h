#pragma once
// The whole game as a player meets it, for scene tests: real content and
// layouts, scripted input, a desktop build with short waits.
//
//   class MyFlowTest : public AppRunFixture {
//    protected:
//     MyFlowTest() : AppRunFixture("bq_myflow") {}
//   };
//   TEST_F(MyFlowTest, ...) {
//     auto build = TestBuild();
//     build.IsShareSupported = true;  // the case's own flags
//     Launch(AppScenes::kMenu, build, 7);
//     ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f));
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "match/Game.h"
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
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"

class AppRunFixture : public GameTestFixture {
 protected:
  explicit AppRunFixture(std::string prefix) : GameTestFixture(std::move(prefix)) {}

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

  // A Linux desktop build (keys and the mouse feed the actions) without a
  // download address: the splash 1 s, overlays and the match start 0.5 s.
  static GameEngineBuildConfiguration TestBuild() {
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
    return c;
  }

  // A fresh run of `build` from `scene` on a width x height screen; with a
  // seed, the run's random draws are the same every time.
  void Launch(const char* scene, const GameEngineBuildConfiguration& build,
              std::optional<std::uint64_t> seed = std::nullopt, int width = 1280,
              int height = 720) {
    StopApp();
    ResetServices();
    UseOnlyBuildConfiguration(build);
    if (seed) Random::InitState(*seed);
    input = new ScriptedInput();
    Screen::Set(width, height, 96, false);
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    // The application sets the screen from its (absent) window: the test's size again.
    Screen::Set(width, height, 96, false);
    GameServices::RegisterAll();
    GameEngine::Instance();
    ASSERT_TRUE(PlayerProfile::Instance()->contentLoaded());
    AppScenes::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadScene(scene));
    app->Step();
  }

  void Seconds(float s) { app->StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool Until(const std::function<bool()>& done, float seconds) {
    return app->StepUntil(done, static_cast<int>(seconds * 60.0f));
  }
  bool InScene(const char* name) { return app->world().activeSceneName() == name; }

  GameEngineMenu* current() {
    MenuManager* m = MenuManager::Get();
    return m ? m->CurrentMenu : nullptr;
  }
  std::string currentName() { return current() ? current()->gameObject()->name() : ""; }
  // `name` is in front, opened and taking input.
  bool MenuOpen(const char* name) {
    GameEngineMenu* m = current();
    return m && m->gameObject()->name() == name && m->IsOpen() && m->_canvasGroup &&
           m->_canvasGroup->interactable;
  }
  // A dialog in front, opened and taking input.
  Dialog* OpenDialog() {
    auto* d = dynamic_cast<Dialog*>(current());
    return d && d->IsOpen() && d->_canvasGroup && d->_canvasGroup->interactable ? d : nullptr;
  }

  // A press the menus see for exactly one frame.
  void Tap(Key k) {
    input->state.setKey(k, true);
    app->Step();
    input->state.setKey(k, false);
    app->Step();
  }
  // Lines of an input script, their times counted from the present frame.
  void Script(const std::string& lines) {
    std::vector<std::string> errors;
    auto s = InputScript::Parse(lines, &errors);
    ASSERT_TRUE(s) << (errors.empty() ? "" : errors.front());
    for (auto& e : *s) e.frame += input->frame();
    InputScript::Schedule(*input, *s);
  }

  ScriptedInput* input = nullptr;
};
