// A user plays the first level with the keyboard alone: run to each ball,
// dribble toward the goal, shoot. The stopwatch runs from the first touch and
// the level ends with its three goals.
#include <gtest/gtest.h>

#include "ConfirmDialogs.h"
#include "ControlFixture.h"
#include "competitions/records/GameModeDefinition.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/Stick.h"
#include "platform/input/InputBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "skillgame/Skillgame.h"
#include "skillgame/SkillgameCourse.h"

namespace {
class SkillgameKeyboardTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    Game::ResetStatics();
    Random::InitState(7);
    pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->gameMode == GameMode::Skillgame) pp->selectedGameModeDefinition = g;
    pp->selectedTeam1 = pp->teamDefinitions[2];
    pp->selectedTeam2 = pp->teamDefinitions[0];
    pp->players = 1;
    pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
    pp->level = 2;
    pp->demo = false;
    pp->autoRun = false;
    GameScene::Build(app->world());
    ConfirmDialogs::Add();
    Step();
    game = GameObject::Find("Game")->GetComponent<Game>();
  }
  void TearDown() override {
    ControlFixture::TearDown();
    Game::ResetStatics();
  }
  // The keys that run from `from` toward `to` on the pitch.
  void Steer(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    input->state.setKey(Key::D, d.x * kRight > 0.3f);
    input->state.setKey(Key::A, d.x * kRight < -0.3f);
    input->state.setKey(Key::W, d.z * kUp > 0.3f);
    input->state.setKey(Key::S, d.z * kUp < -0.3f);
  }
  PlayerProfile* pp = nullptr;
  Game* game = nullptr;
  float kRight = 1.0f, kUp = 1.0f;  // how the keys map onto pitch x and z
};
}  // namespace

TEST_F(SkillgameKeyboardTest, TheFirstLevelPlayedWithTheKeyboard) {
  ASSERT_TRUE(game->isSkillgame);
  Stick* user = game->stick[9];
  // Which way does "D" run? Learn it as a player would, by trying.
  const glm::vec3 start = user->pos3d;
  input->state.setKey(Key::D, true);
  input->state.setKey(Key::W, true);
  Step(20);
  input->state.setKey(Key::D, false);
  input->state.setKey(Key::W, false);
  kRight = user->pos3d.x > start.x ? 1.0f : -1.0f;
  kUp = user->pos3d.z > start.z ? 1.0f : -1.0f;
  Step(10);
  EXPECT_FLOAT_EQ(Game::time, 0.0f);  // running about is not yet playing

  Skillgame* first = game->skillgame;
  int shots = 0, frame = 0, shootHeld = 0;
  while (game->skillgame == first && frame < 60 * 60) {
    ++frame;
    const glm::vec3 me = user->pos3d;
    if (game->hasBall == 9) {
      // Dribble to the edge of the box straight in front of the goal, then shoot.
      const glm::vec3 spot{33.0f, 0.0f, 0.0f};
      Steer(me, glm::length(glm::vec2(me.x - spot.x, me.z - spot.z)) > 2.0f
                    ? spot
                    : glm::vec3(45.0f, 0.0f, 0.0f));
      if (me.x > 31.0f && shootHeld == 0) shootHeld = 1;
    } else {
      Steer(me, game->ball->position());
    }
    if (shootHeld > 0) {
      input->state.setKey(Key::LeftAlt, shootHeld <= 12);
      if (++shootHeld > 14) {
        shootHeld = 0;
        ++shots;
      }
    }
    Step();
  }
  EXPECT_NE(game->skillgame, first) << "the level did not end in a minute";
  EXPECT_GE(shots, 3);
  EXPECT_TRUE(game->skillgameStarted);
  EXPECT_GT(Game::time, 60.0f);  // more than a second on the stopwatch
  EXPECT_EQ(game->stat_score[1], 3) << "goals of the first level";
}

TEST_F(SkillgameKeyboardTest, TheUsersFigureCannotRunThroughAnObstacle) {
  Stick* user = game->stick[9];
  const glm::vec3 start = user->pos3d;
  input->state.setKey(Key::D, true);
  Step(20);
  input->state.setKey(Key::D, false);
  Step(10);
  const bool rightIsPlusX = user->pos3d.x > start.x;
  // A wall figure two units ahead, the ball beyond it.
  const float ahead = rightIsPlusX ? 2.5f : -2.5f;
  SkillgameLevelDefinition wall{
      "Wall", false, "", {}, {{{user->pos3d.x + ahead, user->pos3d.z}, {}, 1.0f, 0.0f}}};
  SkillgameCourse::Build({wall})->children().front()->SetActive(true);
  const float from = user->pos3d.x;
  input->state.setKey(Key::D, true);
  Step(90);
  input->state.setKey(Key::D, false);
  EXPECT_LT(std::fabs(user->pos3d.x - from), 2.5f);  // stopped at the wall, not through it
  EXPECT_GT(std::fabs(user->pos3d.x - from), 0.5f);  // but it did run up to it
}
