// Pausing a match with the keyboard: the clock stands and the joypads are
// deaf until the same key resumes it.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hud/Hud.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

namespace {
class HudPauseKeyTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    Game::ResetStatics();
    Random::InitState(7);
    PlayerProfile* pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == "GameModeQuickGame") pp->selectedGameModeDefinition = g;
    pp->selectedTeam1 = pp->teamDefinitions[0];
    pp->selectedTeam2 = pp->teamDefinitions[1];
    pp->players = 1;
    pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
    pp->demo = false;
    GameScene::Build(app->world());
    GameObject::Find("Game")->GetComponent<Game>()->skipIntro = true;
    Step();
    hud = dynamic_cast<Hud*>(GameObject::Find("Game")->GetComponent<Game>()->hud);
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override {
    ControlFixture::TearDown();
    Game::ResetStatics();
  }
  void Tap(Key key) {
    input->state.setKey(key, true);
    Step();
    input->state.setKey(key, false);
    Step();
  }
  Hud* hud = nullptr;
};

TEST_F(HudPauseKeyTest, EachPauseKeyPausesAndResumes) {
  app->StepFrames(300);  // into open play
  for (Key key : {Key::P, Key::Escape}) {
    SCOPED_TRACE(static_cast<int>(key));
    ASSERT_FALSE(Game::IsPause());
    Tap(key);
    EXPECT_TRUE(Game::IsPause());
    EXPECT_TRUE(hud->pauseMenuShown);
    const float clock = Game::time;
    app->StepFrames(120);
    EXPECT_EQ(Game::time, clock);
    ASSERT_NE(hud->joypad, nullptr);
    EXPECT_TRUE(hud->joypad->ignoreInput);
    Tap(key);
    EXPECT_FALSE(Game::IsPause());
    EXPECT_FALSE(hud->pauseMenuShown);
    EXPECT_FALSE(hud->joypad->ignoreInput);
    app->StepFrames(60);
    EXPECT_GT(Game::time, clock);
  }
}

TEST_F(HudPauseKeyTest, TheKeyWaitsWhileALessonHoldsTheMatch) {
  app->StepFrames(120);
  hud->ShowTutorDialog("WELCOME", "Hi there.", false);
  Step();
  ASSERT_TRUE(Game::IsPause());
  Tap(Key::P);
  EXPECT_FALSE(hud->pauseMenuShown);
  EXPECT_TRUE(Game::IsPause());
}
}  // namespace
