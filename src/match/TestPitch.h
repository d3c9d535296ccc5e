#pragma once
// A small pitch scene for tests and tools: gravity, the turf, both goals, a
// bare match controller "Game" (it only holds the shared state: no set-up and
// no frame sequence run) and the ball, built from the match scene's own parts.
class Ball;
class Game;
class GameObject;
class World;

namespace TestPitch {
struct Scene {
  Game* game = nullptr;
  Ball* ball = nullptr;
  GameObject* lawn = nullptr;
};

// Gravity, turf, both goals, "Game" and "Ball", in that order.
Scene Build(World& world);
}  // namespace TestPitch
