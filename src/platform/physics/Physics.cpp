/*
 * Passes scene-wide physics calls on to the PhysicsWorld of World::current(), so a current world
 * must exist before any of them is made. For picking, a screen point is unprojected onto the near
 * and far planes, and the ray between the two goes through the same Raycast as the rest.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace Physics {
glm::vec3 gravity() {
  return PhysicsWorld::Of(*World::current()).gravity();
}
void setGravity(const glm::vec3& g) {
  PhysicsWorld::Of(*World::current()).setGravity(g);
}

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, bool hitTriggers) {
  return PhysicsWorld::Of(*World::current())
      .Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, hit, hitTriggers);
}

void IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  PhysicsWorld::Of(*World::current()).IgnoreCollision(a, b, ignore);
}

Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection,
                     const glm::vec2& screenPoint, const glm::vec2& screenSize) {
  // At least one pixel per side keeps the divisions below finite.
  glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
  // Screen y grows downward; normalised device y grows upward.
  float nx = 2.0f * screenPoint.x / size.x - 1.0f;
  // On an 800 x 600 screen, the point (400, 150) gives nx = 0 and ny = 0.5.
  float ny = 1.0f - 2.0f * screenPoint.y / size.y;
  glm::mat4 inv = glm::inverse(projection * view);
  glm::vec4 nearP = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
  // Dividing by w undoes the projection. The ray starts on the near plane, so hit distances count
  // from there and not from the camera.
  glm::vec3 a = glm::vec3(nearP) / nearP.w;
  glm::vec3 b = glm::vec3(farP) / farP.w;
  Ray ray;
  ray.origin = a;
  glm::vec3 d = b - a;
  ray.direction = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0, 0, 1);
  return ray;
}

bool RaycastFromScreen(const glm::mat4& view, const glm::mat4& projection,
                       const glm::vec2& screenPoint, const glm::vec2& screenSize, float maxDistance,
                       RaycastHit& hit) {
  return Raycast(ScreenPointToRay(view, projection, screenPoint, screenSize), maxDistance, hit);
}
}  // namespace Physics
