// A user plays the first level with the keyboard alone: run to each ball,
// dribble toward the goal, shoot. The stopwatch runs from the first touch and
// the level ends with its three goals.
#include <gtest/gtest.h>

#include "ConfirmDialogs.h"
#include "ControlFixture.h"
#include "competitions/records/GameModeDefinition.h"
#include "hud/Hud.h"
#include "hud/MenuSkillgame.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/Stick.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/input/InputBackend.h"
#include "platform/io/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "skillgame/Skillgame.h"
#include "skillgame/SkillgameCourse.h"
#include "skillgame/SkillgameLevels.h"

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
    BeforeStart();
    ConfirmDialogs::Add();
    Step();
    game = GameObject::Find("Game")->GetComponent<Game>();
  }
  void TearDown() override {
    ControlFixture::TearDown();
    Game::ResetStatics();
  }
  // The scene is built and has not run a frame yet.
  virtual void BeforeStart() {}
  // The keys that run from `from` toward `to` on the pitch.
  void Steer(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    input->state.setKey(Key::D, d.x * kRight > 0.3f);
    input->state.setKey(Key::A, d.x * kRight < -0.3f);
    input->state.setKey(Key::W, d.z * kUp > 0.3f);
    input->state.setKey(Key::S, d.z * kUp < -0.3f);
  }
  // Which way does "D" run? Learn it as a player would, by trying.
  void LearnTheKeys() {
    Stick* user = game->stick[9];
    const glm::vec3 start = user->pos3d;
    input->state.setKey(Key::D, true);
    input->state.setKey(Key::W, true);
    Step(20);
    input->state.setKey(Key::D, false);
    input->state.setKey(Key::W, false);
    kRight = user->pos3d.x > start.x ? 1.0f : -1.0f;
    kUp = user->pos3d.z > start.z ? 1.0f : -1.0f;
    Step(10);
  }
  // Runs to each ball of the level, dribbles toward the goal and shoots, until
  // the level is over (or a minute has gone); the number of shots.
  int PlayTheLevel() {
    Stick* user = game->stick[9];
    Skillgame* level = game->skillgame;
    int shots = 0, frame = 0, shootHeld = 0;
    while (game->skillgame == level && level && frame < 60 * 60) {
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
    for (Key k : {Key::A, Key::D, Key::W, Key::S, Key::LeftAlt}) input->state.setKey(k, false);
    return shots;
  }
  PlayerProfile* pp = nullptr;
  Game* game = nullptr;
  float kRight = 1.0f, kUp = 1.0f;  // how the keys map onto pitch x and z
};
}  // namespace

TEST_F(SkillgameKeyboardTest, TheFirstLevelPlayedWithTheKeyboard) {
  ASSERT_TRUE(game->isSkillgame);
  LearnTheKeys();
  EXPECT_FLOAT_EQ(Game::time, 0.0f);  // running about is not yet playing
  Skillgame* first = game->skillgame;
  const int shots = PlayTheLevel();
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

namespace {
// A course of the shipped first level alone: its end is the course's end.
class SkillgameOneLevelTest : public SkillgameKeyboardTest {
 protected:
  void BeforeStart() override {
    std::vector<SkillgameLevelDefinition> levels;
    std::vector<ContentIssue> issues;
    ASSERT_TRUE(SkillgameLevels::Load(Paths::AssetDir() / "content" / SkillgameLevels::kFileName,
                                      levels, issues));
    const auto chain = SkillgameLevels::Chain(levels);
    ASSERT_FALSE(chain.empty());
    SkillgameLevelDefinition first = *chain.front();
    first.nextGame.clear();
    SkillgameCourse::Build({first});
  }
};
}  // namespace

// The whole way with the keyboard alone: the level played, the result screen
// with the time, then the arrow keys and Return go back to the menus.
TEST_F(SkillgameOneLevelTest, TheKeyboardPlaysTheLevelToTheResultAndBack) {
  static int menuLoads = 0;
  menuLoads = 0;
  World::RegisterScene("Menu", [](World&) { ++menuLoads; });
  LearnTheKeys();
  PlayTheLevel();
  ASSERT_EQ(game->skillgame, nullptr) << "the level did not end in a minute";
  Step(60);
  auto* hud = dynamic_cast<Hud*>(game->hud);
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->menuSkillgame, nullptr);
  EXPECT_EQ(hud->menuManager->CurrentMenu, hud->menuSkillgame);
  EXPECT_EQ(game->skillgameLevel, -1);
  EXPECT_EQ(game->stat_score[1], 3);
  const std::string time = game->getTimeAsString();
  EXPECT_GT(Game::time, 60.0f);
  EXPECT_EQ(hud->menuSkillgame->labelText->text, "YOUR TIME: " + time);
  // The keys now steer the menu, not the figure.
  const glm::vec3 stood = game->stick[9]->pos3d;
  Steer(stood, stood + glm::vec3(10.0f * kRight, 0.0f, 0.0f));
  Step(30);
  for (Key k : {Key::A, Key::D, Key::W, Key::S}) input->state.setKey(k, false);
  EXPECT_LT(glm::distance(game->stick[9]->pos3d, stood), 0.5f);
  EXPECT_EQ(game->getTimeAsString(), time);  // the stopwatch stands
  // Try again has the focus; Back is to its left.
  for (Key k : {Key::Left, Key::Return}) {
    input->state.setKey(k, true);
    Step();
    input->state.setKey(k, false);
    Step(5);
  }
  Step(3);
  EXPECT_EQ(menuLoads, 1);
}
