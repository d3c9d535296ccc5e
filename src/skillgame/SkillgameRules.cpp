/*
 * Runs the skill game through the steps that Attach installs in Game, where the state of play is
 * kept. Prepare sets up the figures, the balls and the first level and has to come before Update.
 * Update then cycles through skillgameStep: 0 waits for a touch, 1 for the ball to be released, 2
 * for a pause before the next ball or level. The user plays the match ball, while two copies carry
 * the earlier shots on.
 */
#include "skillgame/SkillgameRules.h"

#include <cmath>
#include <string>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/Stick.h"
#include "platform/io/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/scene/GameObject.h"
#include "skillgame/Skillgame.h"
#include "skillgame/SkillgameCourse.h"

namespace {
constexpr float kOutOfSight = -100.0f;  // z of the figures the skill game does not use

// Null both for an index outside the array and for a place the level lacks; Update takes null as
// the end of the level's balls.
GameObject* BallPlace(const Game& g, int index) {
  return index >= 0 && index < static_cast<int>(g.skillgameBallPositions.size())
             ? g.skillgameBallPositions[index]
             : nullptr;
}

// A ball moved at once leaves no streak behind: its trail starts again.
void Jump(Ball* ball, glm::vec3 p) {
  ball->reset(p.x, p.y, p.z);
  if (ball->trail) ball->trail->Clear();
}

void ResetAt(Ball* ball, const GameObject* place) {
  if (ball && place) Jump(ball, place->transform().position());
}

void Park(Stick* s) {
  s->pos3d.z = kOutOfSight;
  // The run target moves along, so the parked figure has nowhere to run back to.
  s->runTo = s->pos3d;
}

// A copy of the match ball with shadows of its own; it carries a shot on while
// the match ball waits at the next place.
Ball* CopyBall(Ball* ball) {
  GameObject* copy = GameObject::Instantiate(ball->gameObject(), ball->gameObject()->parent());
  copy->setName(ball->gameObject()->name() + " (copy)");
  Ball* b = copy->GetComponent<Ball>();
  // Points at the copy's own body, so that driving the copy does not act on the match ball.
  b->rigid = copy->GetComponent<Rigidbody>();
  // Its own trail, faded with its own speed as the match ball's is.
  b->trail = copy->GetComponent<TrailRenderer>();
  b->landspot = nullptr;
  for (GameObject** shadow : {&b->shadow1, &b->shadow2})
    if (*shadow) *shadow = GameObject::Instantiate(*shadow, (*shadow)->parent());
  return b;
}

// The copy takes over the shot: where the match ball is, how it turns and flies.
void TakeOver(Ball* copy, const Ball* ball) {
  copy->transform().setPosition(ball->transform().position());
  if (copy->trail) copy->trail->Clear();
  copy->transform().setRotation(ball->transform().rotation());
  if (copy->rigid && ball->rigid) {
    // Made dynamic before it gets its velocities, since a kinematic body is not driven by them.
    copy->rigid->setIsKinematic(false);
    copy->rigid->setVelocity(ball->rigid->velocity());
    copy->rigid->setAngularVelocity(ball->rigid->angularVelocity());
    copy->rigid->WakeUp();
  }
  copy->speed = ball->speed;
  copy->flyTime = ball->flyTime;
  copy->dir = ball->dir;
  copy->fixedPos = glm::vec3(0.0f);
  copy->pos3dPrev = ball->pos3dPrev;
  copy->accPrev = ball->accPrev;
}

// The near limit is the goal line at x = 45 plus the ball's radius of 0.375, so the whole ball
// must be over: a centre at 45.3 does not count, one at 45.4 does.
bool InGoal(const Ball* b) {
  const glm::vec3 p = b->position();
  return p.x > 45.375f && p.x <= 47.3f && std::fabs(p.z) <= 3.75f && p.y <= 3.0f;
}
}  // namespace

namespace SkillgameRules {

void Attach(Game& game) {
  game.skillgameSteps.prepare = Prepare;
  game.skillgameSteps.showInfo = ShowInfo;
  game.skillgameSteps.update = Update;
  game.skillgameSteps.setNextLevel = SetNextLevel;
  game.skillgameSteps.showResult = ShowResult;
}

void Prepare(Game& g) {
  Stick* user = g.stick[9];
  user->pos3d = user->runTo = user->basePos = {10.0f, 0.0f, 0.0f};
  user->SetBodyColliderActive(true);
  for (Stick* s : g.stick)
    if (!s->active) {
      Park(s);
      s->basePos = s->pos3d;
    }
  g.hasBall = g.hadBall = -1;
  g.SetCtrl(9, true);
  g.skillgameStep = 0;
  g.goal = 0;

  GameObject* courses = GameObject::Find("Skillgames");
  if (!courses) courses = SkillgameCourse::BuildShipped();
  g.skillgame = nullptr;
  if (courses)
    for (Skillgame* level : courses->GetComponentsInChildren<Skillgame>(true)) {
      // Sets each level by its flag, so one left active by an earlier run is switched off.
      level->gameObject()->SetActive(level->firstGame);
      if (level->firstGame && !g.skillgame) g.skillgame = level;
    }
  // Returns before skillBalls is filled; Update does nothing while its first entry is null.
  if (!g.skillgame) {
    Log::Error("SkillgameRules: the course has no first level; nothing to play");
    return;
  }
  // Slot 0 is the match ball; slots 1 and 2 take over the first and second shot. They must exist
  // before SetNextLevel runs, which moves them aside.
  g.skillBalls = {g.ball, CopyBall(g.ball), CopyBall(g.ball)};
  g.setNextLevel(g.skillgame);
  ResetAt(g.ball, BallPlace(g, 0));
}

void SetNextLevel(Game& g, Skillgame* level) {
  if (!level) return;
  level->gameObject()->SetActive(true);
  // Cleared first because the search below stops at the first missing number, and places of the
  // previous level must not remain after it.
  g.skillgameBallPositions.fill(nullptr);
  for (int n = 1; n <= static_cast<int>(g.skillgameBallPositions.size()); ++n) {
    GameObject* place = level->gameObject()->FindChild("BallPos (" + std::to_string(n) + ")");
    if (!place) break;
    g.skillgameBallPositions[n - 1] = place;
  }
  ++g.skillgameLevel;
  g.skillgameBall = 0;
  g.skillgameGoal.fill(false);
  // Moves the copies to the far end of the pitch. One left lying in the goal would score again now
  // that skillgameGoal is cleared.
  for (int i = 1; i < 3; ++i)
    if (g.skillBalls[i]) Jump(g.skillBalls[i], {-45.0f, 0.0f, 0.0f});
}

void ShowInfo(Game& g) {
  // Shown on the first level only, and once: moving skillgameNext on to 2 makes later calls return
  // here.
  if (g.skillgameLevel != 1 || g.timer <= 0.5f || g.skillgameNext != 1) return;
  g.skillgameNext = 2;
  if (g.hud)
    g.hud->ShowTutorDialog("SKILL GAME",
                           "Complete the levels as fast as possible.\nGet the ball, shoot a goal, "
                           "get the next ball, ...\nMissing the goal leads to a 5 second penalty!",
                           false);
}

void Update(Game& g) {
  if (!g.skillBalls[0]) return;
  // No level left after at least one was played means the course is finished. ShowResult sets
  // skillgameLevel to -1, which keeps this branch from asking again.
  if (!g.skillgame) {
    if (g.skillgameLevel > 0) g.showSkillgameResult();
    return;
  }
  if (g.skillgameStarted) Game::time += Game::deltaTimeFactor();
  for (int i = 0; i < 22; ++i) {
    Stick* s = g.stick[i];
    if (s->active) {
      g.GameAI(i);
      g.Intercept(i);
    } else {
      Park(s);
      s->doStand();
    }
  }
  if (g.skillgameStep == 0) {
    if (g.hasBall != -1) {
      g.skillgameStep = 1;
      g.skillgameStarted = true;  // the stopwatch starts with the first touch
      g.timer = 0.0f;
    }
  } else if (g.skillgameStep == 1) {
    // The timer restarted at the touch, so losing the ball counts as a shot only past 0.25; a ball
    // regained before that stays in play.
    if (g.hasBall == -1 && g.timer > 0.25f) {
      if (g.hud) g.hud->HideWarning();
      g.skillgameStep = 2;
      g.timer = 0.0f;
      // From here the index means the next ball. After the first shot it is 1: copy 1 flies on and
      // the match ball jumps to "BallPos (2)". TakeOver must precede ResetAt, or the copy would
      // start from the new place. After the last shot there is no place, and the match ball
      // finishes its own flight.
      ++g.skillgameBall;
      if (GameObject* place = BallPlace(g, g.skillgameBall); place && g.skillgameBall < 3) {
        TakeOver(g.skillBalls[g.skillgameBall], g.ball);
        ResetAt(g.ball, place);
      }
    }
  }
  // Checked in every step, so an earlier shot can still score while the next ball is in play; the
  // flag lets each ball score once per level.
  for (int i = 0; i < 3; ++i)
    if (!g.skillgameGoal[i] && g.skillBalls[i] && InGoal(g.skillBalls[i])) {
      g.skillgameGoal[i] = true;
      ++g.stat_score[1];
    }
  if (g.skillgameStep == 2) {
    // The longer pause after the last ball gives its shot time to reach the goal before the misses
    // are counted.
    const bool lastPlayed = !BallPlace(g, g.skillgameBall);
    if (g.timer > (lastPlayed ? 2.0f : 0.5f)) {
      if (lastPlayed) {
        // Added up before the next level clears skillgameGoal.
        int p = 0;
        for (bool scored : g.skillgameGoal) p += scored ? 0 : kPenaltySeconds;
        if (p > 0) {
          // Game::time counts 60 to the second, so a penalty of 5 seconds adds 300.
          Game::time += 60.0f * static_cast<float>(p);
          if (g.hud) g.hud->ShowWarning("+" + std::to_string(p) + " Seconds Penalty");
        }
        g.skillgame->gameObject()->SetActive(false);
        g.skillgame = g.skillgame->nextGame;
        if (!g.skillgame) return;  // the result follows next frame
        g.setNextLevel(g.skillgame);
        ResetAt(g.ball, BallPlace(g, 0));
      }
      g.timer = 0.0f;
      g.skillgameStep = 0;
    }
  }
}

void ShowResult(Game& g) {
  g.skillgameLevel = -1;
  g.stick[9]->runTo = g.stick[9]->pos3d;
  if (g.hud) g.hud->ShowSkillgameMenu();
}

}  // namespace SkillgameRules
