// The skill game in the real match scene: the stopwatch, the balls and their
// copies, goals counted once, the penalty per missed ball, and the result.
#include <gtest/gtest.h>

#include "ConfirmDialogs.h"
#include "MatchFixture.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "skillgame/Skillgame.h"
#include "skillgame/SkillgameCourse.h"

class SkillgameRulesTest : public MatchFixture {
 protected:
  void Open() {
    StartMatch("GameModeSkillgame");
    ConfirmDialogs::Add();
    ASSERT_TRUE(game->isSkillgame);
    ASSERT_NE(game->skillgame, nullptr);
    ASSERT_NE(game->skillBalls[2], nullptr);
  }
  void Frames(int n) { app->StepFrames(n); }
  // The user's figure takes the ball and plays it; the next frames hand it on.
  void TakeAndPlay() {
    game->hasBall = game->hadBall = 9;
    Frames(1);
    ASSERT_EQ(game->skillgameStep, 1);
    game->hasBall = -1;
    Frames(20);  // past the quarter second that ends the touch
    ASSERT_EQ(game->skillgameStep, 2);
  }
  void PutInGoal(Ball* b) {
    b->reset(46.0f, 0.375f, 0.0f);
    Frames(1);
  }
  // Plays the three balls of a level, scoring those marked; ends the level.
  void PlayLevel(std::array<bool, 3> score) {
    for (int i = 0; i < 3; ++i) {
      TakeAndPlay();
      // The ball of shot i flies on as copy i + 1; the last shot is the match ball.
      if (score[i]) PutInGoal(game->skillBalls[i == 2 ? 0 : i + 1]);
      Frames(i == 2 ? 130 : 40);
    }
  }
};

TEST_F(SkillgameRulesTest, SetsUpOneFigureTheFirstLevelAndThreeBalls) {
  Open();
  EXPECT_EQ(game->skillgameLevel, 1);
  EXPECT_TRUE(game->skillgame->firstGame);
  EXPECT_TRUE(game->skillgame->gameObject()->activeSelf());
  EXPECT_EQ(game->stick[9]->basePos, glm::vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(game->ControllingUser(9), 0);
  const glm::vec3 first = game->skillgameBallPositions[0]->transform().position();
  EXPECT_NEAR(game->ball->x(), first.x, 0.05f);
  EXPECT_NEAR(game->ball->z(), first.z, 0.05f);
  EXPECT_NE(game->skillBalls[1], game->skillBalls[2]);
  EXPECT_NE(game->skillBalls[1]->shadow1, game->ball->shadow1);
  // Only the first level stands; the others wait.
  int active = 0;
  for (Skillgame* l : GameObject::Find("Skillgames")->GetComponentsInChildren<Skillgame>(true))
    active += l->gameObject()->activeSelf();
  EXPECT_EQ(active, 1);
}

TEST_F(SkillgameRulesTest, TheStopwatchStartsWithTheFirstTouchAndStopsWhilePaused) {
  Open();
  Frames(60);
  EXPECT_FLOAT_EQ(Game::time, 0.0f);
  EXPECT_TRUE(hud->tutorDialogShown);
  EXPECT_EQ(hud->tutorDialogTitle, "SKILL GAME");
  EXPECT_EQ(hud->tutorDialogText,
            "Complete the levels as fast as possible.\nGet the ball, shoot a goal, get the next "
            "ball, ...\nMissing the goal leads to a 5 second penalty!");
  game->hasBall = 9;
  Frames(1);
  EXPECT_TRUE(game->skillgameStarted);
  Frames(60);
  EXPECT_NEAR(Game::time, 60.0f, 1.01f);
  Game::SetPause(true);
  const float paused = Game::time;
  Frames(60);
  EXPECT_FLOAT_EQ(Game::time, paused);
  Game::SetPause(false);
}

TEST_F(SkillgameRulesTest, EachMissedBallOfALevelCostsFiveSeconds) {
  struct Case {
    std::array<bool, 3> score;
    int penalty;
  };
  for (const Case& c : {Case{{true, true, false}, 5}, Case{{true, true, true}, 0},
                        Case{{false, false, false}, 15}}) {
    SCOPED_TRACE(c.penalty);
    TearDown();
    SetUp();
    Open();
    Skillgame* first = game->skillgame;
    PlayLevel(c.score);
    EXPECT_NE(game->skillgame, first);
    EXPECT_EQ(game->skillgameLevel, 2);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    const int goals = c.score[0] + c.score[1] + c.score[2];
    EXPECT_EQ(game->stat_score[1], goals);
    // The stopwatch ran 0.35 s per touch besides the penalty.
    const float seconds = Game::time / 60.0f;
    EXPECT_GE(seconds, static_cast<float>(c.penalty));
    EXPECT_LT(seconds, c.penalty + 12.0f);
    EXPECT_EQ(hud->warningText,
              c.penalty ? "+" + std::to_string(c.penalty) + " Seconds Penalty" : std::string());
  }
}

TEST_F(SkillgameRulesTest, AShotRollingInAfterTheNextBallWasTakenCountsOnce) {
  Open();
  game->hasBall = game->hadBall = 9;
  Frames(1);
  // The shot is on its way to the goal when the next ball is set out.
  game->hasBall = -1;
  game->ball->reset(40.0f, 0.375f, 0.0f);
  game->ball->rigid->setVelocity({20.0f, 0.0f, 0.0f});
  Frames(16);
  ASSERT_EQ(game->skillgameBall, 1);
  Ball* copy = game->skillBalls[1];
  // The match ball waits at the second place; the copy carried the shot in.
  const glm::vec3 second = game->skillgameBallPositions[1]->transform().position();
  EXPECT_NEAR(game->ball->x(), second.x, 0.5f);
  for (int i = 0; i < 30 && !game->skillgameGoal[1]; ++i) Frames(1);
  EXPECT_TRUE(game->skillgameGoal[1]);
  EXPECT_EQ(game->stat_score[1], 1);
  // In again: still one goal.
  copy->reset(-10.0f, 0.375f, 0.0f);
  Frames(1);
  PutInGoal(copy);
  EXPECT_EQ(game->stat_score[1], 1);
}

TEST_F(SkillgameRulesTest, AfterTheLastLevelTheResultShowsOnce) {
  Open();
  int levels = 0;
  while (game->skillgame && levels < 20) {
    PlayLevel({true, true, true});
    ++levels;
  }
  EXPECT_GE(levels, 6);
  Frames(2);
  EXPECT_EQ(game->skillgameLevel, -1);
  EXPECT_TRUE(hud->skillgameMenuShown);
  EXPECT_LT(glm::distance(game->stick[9]->runTo, game->stick[9]->pos3d), 0.05f);
  const float stopped = Game::time;
  Frames(30);
  EXPECT_FLOAT_EQ(Game::time, stopped);  // no level left: the stopwatch stands
}

TEST_F(SkillgameRulesTest, TimesReadAsHundredthsCutNotRounded) {
  Open();
  Game::time = 83.456f * 60.0f;
  EXPECT_EQ(game->getTimeAsString(), "83.45");
  EXPECT_EQ(game->getTimeAsInt(), 8345);
}

TEST_F(SkillgameRulesTest, AnObstacleStopsTheBall) {
  Open();
  SkillgameLevelDefinition wall{"Wall", false, "", {}, {{{30.0f, 0.0f}, {}, 1.0f, 0.0f}}};
  GameObject* course = SkillgameCourse::Build({wall});
  course->children().front()->SetActive(true);
  Ball* b = game->skillBalls[2];
  b->reset(26.0f, 0.375f, 0.0f);
  b->rigid->setVelocity({25.0f, 0.0f, 0.0f});
  Frames(40);
  EXPECT_LT(b->x(), 29.5f);  // it bounced back off the figure
}

// The introduction as the player meets it: the dialog pauses the course, a
// touch while it is open starts nothing on the clock, OK lets the clock run.
TEST_F(SkillgameRulesTest, TheStopwatchStandsWhileTheIntroductionIsOpen) {
  StartMatch("GameModeSkillgame");
  GameEngineMenuManager* menus = GameEngineMenuManager::globalMenuManager();
  ASSERT_NE(menus, nullptr);
  Frames(45);
  auto* dialog = dynamic_cast<Dialog*>(menus->CurrentMenu);
  ASSERT_NE(dialog, nullptr) << "the introduction shows after half a second";
  EXPECT_EQ(hud->tutorDialogTitle, "SKILL GAME");
  EXPECT_EQ(game->skillgameNext, 2);
  EXPECT_FLOAT_EQ(Game::time, 0.0f);
  // The ball is taken behind the dialog: the touch counts, the time does not run.
  game->hasBall = game->hadBall = 9;
  Frames(90);
  EXPECT_EQ(game->skillgameStep, 1);
  EXPECT_FLOAT_EQ(Game::time, 0.0f);
  dialog->OnLeftButtonClicked();
  Frames(60);
  EXPECT_NEAR(Game::time, 60.0f, 2.01f);  // a second of play is a second on the clock
  // Once shown, the introduction never comes back.
  Frames(120);
  EXPECT_EQ(dynamic_cast<Dialog*>(menus->CurrentMenu), nullptr);
}

// Balls are moved at once between places (a new level, the next ball, a copy
// taking over a shot): none of them draws a streak across the pitch for it.
TEST_F(SkillgameRulesTest, NoBallsTrailSpansAJumpBetweenPlaces) {
  Open();
  auto longestStep = [](const Ball* b) {
    float longest = 0.0f;
    const auto* trail = b->GetComponent<TrailRenderer>();
    if (!trail) return longest;
    const auto& points = trail->points();
    for (std::size_t i = 1; i < points.size(); ++i)
      longest = std::max(longest, glm::distance(points[i - 1].position, points[i].position));
    return longest;
  };
  for (Ball* b : game->skillBalls) ASSERT_NE(b->GetComponent<TrailRenderer>(), nullptr);
  PlayLevel({true, true, true});
  ASSERT_EQ(game->skillgameLevel, 2);
  // A hard shot covers about half a unit a frame.
  for (int i = 0; i < 3; ++i) EXPECT_LT(longestStep(game->skillBalls[i]), 3.0f) << "ball " << i;
  // The copy that carries the next shot starts its trail where the shot is.
  game->hasBall = game->hadBall = 9;
  Frames(1);
  game->hasBall = -1;
  game->ball->rigid->setVelocity({20.0f, 0.0f, 0.0f});
  Frames(16);
  ASSERT_EQ(game->skillgameBall, 1);
  for (int i = 0; i < 3; ++i) EXPECT_LT(longestStep(game->skillBalls[i]), 3.0f) << "ball " << i;
}
