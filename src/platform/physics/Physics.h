#pragma once
// Scene-wide physics calls on the current world, as game code makes them.
#include <glm/glm.hpp>

#include "platform/physics/Collision.h"

class Collider;

namespace Physics {
glm::vec3 gravity();
void setGravity(const glm::vec3& g);

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, bool hitTriggers = false);
bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers = false);
void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

// The ray from a camera through a screen point: pixels with the origin at the top left,
// the camera given by its view and projection matrices (OpenGL clip conventions).
Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection,
                     const glm::vec2& screenPoint, const glm::vec2& screenSize);
bool RaycastFromScreen(const glm::mat4& view, const glm::mat4& projection,
                       const glm::vec2& screenPoint, const glm::vec2& screenSize, float maxDistance,
                       RaycastHit& hit);
}  // namespace Physics
