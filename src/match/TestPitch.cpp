/*
 * Assembles a minimal pitch scene from the match's own builders and returns its main parts.
 */
#include "match/TestPitch.h"

#include "match/Game.h"
#include "match/MatchPhysics.h"
#include "match/MatchPitch.h"

namespace TestPitch {
Scene Build(World& world) {
  MatchPhysics::Apply(world);
  Scene s;
  s.lawn = MatchPitch::BuildLawn();
  MatchPitch::BuildGoal(-1);
  MatchPitch::BuildGoal(1);
  s.game = MatchPitch::BuildGame();
  s.ball = MatchPitch::BuildBall();
  // Linked here because the game is built before the ball exists.
  s.game->ball = s.ball;
  return s;
}
}  // namespace TestPitch
