// What the match camera shows and its lead in the direction of play.
#include <algorithm>

#include "match/Ball.h"
#include "match/CameraMove.h"
#include "match/Game.h"
#include "match/Stick.h"
#include "platform/scene/GameObject.h"

// Eases a sideways lead towards the last kicker's direction of play, then picks the view by
// priority: winner, penalty or match end, goal, open play. The lead persists between calls, and
// only open play applies it.
void Game::moveCamera() {
  if (kickoff != 0) {
    cameraShiftX *= 0.5f;
  } else if (hadBall != -1) {
    const Stick* h = stick[hadBall];
    const bool team1 = h->team == Team::Team1;
    // With side -1, team 1 builds lead towards +x, so a run towards -x quarters it: 8 becomes 2.
    const bool backward = (h->runDir.x < 0 && side == -1) || (h->runDir.x > 0 && side == 1);
    if (team1 && backward)
      cameraShiftX *= 0.25f;
    else
      cameraShiftX += 0.5f * static_cast<float>(team1 ? -side : side);
  }
  // At 0.5 per call, a lead of 0 takes 24 calls to reach 12.
  cameraShiftX = std::clamp(cameraShiftX, -12.0f, 12.0f);
  if (!cameraMove) return;
  const float height = cameraMove->basePos.y, depth = cameraMove->basePos.z;
  // Until timer passes 2, a win falls through to the views below.
  if (won != 0 && timer > 2.0f) {
    cameraMove->Follow(stick[won == 1 ? 6 : 17]->gameObject(), 0.0f, height, depth);
  } else if (penalty != 0 || shootout != 0 || endMatch != 0) {
    cameraMove->Follow(ball->gameObject(), 0.0f, height, depth);
  } else if (goal != 0) {
    if (cameraMove->follow) {
      GameObject* cam =
          (goal == 1 && side == -1) || (goal == 2 && side == 1) ? cameraGoal2 : cameraGoal1;
      if (cam) cameraMove->TransformTo(&cam->transform());
    }
  } else {
    cameraMove->Follow(ball->gameObject(), cameraShiftX, height, depth);
  }
}
