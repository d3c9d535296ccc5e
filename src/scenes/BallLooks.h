#pragma once
// What the ball looks like: a sphere with the classic black patches,
// a child of the ball object so it spins with it.
class GameObject;

namespace BallLooks {
void Add(GameObject* ball, float radius);
}
