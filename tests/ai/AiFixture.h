// A match scene in open play for the team AI's tests: the real scene, every
// figure parked at its base spot, the ball and the few figures a case needs
// placed by hand, and the AI operations called directly.
#pragma once
#include "MatchFixture.h"

class AiFixture : public MatchFixture {
 protected:
  // players 0 is a demonstration; 1 gives user 0 team 1.
  void Open(int level = 1, int players = 0) {
    StartMatch("GameModeQuickGame", [&](PlayerProfile& p) {
      p.level = level;
      p.players = players;
      p.demo = players == 0;
      if (players == 0) p.playersTeam[0] = GameTeam::NotSet;
    });
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->start = 1;
    game->intro = 0;
    game->hasCtrl.fill(-1);
    game->hasBall = game->hadBall = game->getBall = -1;
    for (Stick* s : game->stick) {
      s->doStand();
      s->pos3d = s->runTo = s->basePos;
      s->defend = 0.0f;
    }
    ball->reset(0.0f, 0.375f, 0.0f);
  }
  // The attack sign of a team-1 figure.
  float S1() const { return static_cast<float>(-game->side); }
  void Put(int who, float x, float z) {
    game->stick[who]->pos3d = game->stick[who]->runTo = {x, 0.0f, z};
  }
  // Parks every figure of a side far from play (its own corner flag area).
  void Clear(int firstIndex) {
    for (int i = firstIndex + 1; i <= firstIndex + 10; ++i)
      Put(i, -40.0f * S1() * (firstIndex == 0 ? 1 : -1), -24.0f + 2.0f * (i % 11));
  }
  void Hold(int who) {
    game->hasBall = game->hadBall = who;
    const glm::vec3 p = game->stick[who]->pos3d;
    ball->reset(p.x, 0.375f, p.z);
    ball->flyTime = 5.0f;  // at the feet for a while, as in play
  }
};
