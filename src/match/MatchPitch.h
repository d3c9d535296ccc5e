#pragma once
// The pitch's parts as the match scene builds them, and the test pitch with
// it: the turf "LawnPhysic", two goals with posts and crossbar ("Pole..."),
// side and top nets ("Net") and back nets ("NetBack"), the match controller
// "Game" and the ball "Ball" with its shadows, trail and turf particles.
class Ball;
class Game;
class GameObject;

namespace MatchPitch {
// The turf plane at y = 0 named "LawnPhysic".
GameObject* BuildLawn();
// A goal on the goal line at x = side x 45 (side -1 or 1), named "Goal1" / "Goal2".
GameObject* BuildGoal(int side);
// "Game" with its controller at the initial values of a fresh match.
Game* BuildGame();
// "Ball" resting on the centre spot, with "BallShadow1", "BallShadow2" and "GrasParticle"
// (the ball finds them by name).
Ball* BuildBall();
}  // namespace MatchPitch
