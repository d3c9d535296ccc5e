/*
 * Turns the radius into a Bullet sphere and reports radius changes through Changed().
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/util/MathUtil.h"

void SphereCollider::setRadius(float r) {
  radius_ = std::max(r, 1e-4f);
  Changed();
}

btCollisionShape* SphereCollider::CreateShape(const glm::vec3& scale) const {
  // Mirrored axes count by size: radius 0.5 at scale (-3, 1, 2) gives 1.5.
  glm::vec3 s = glm::abs(scale);
  return new btSphereShape(radius_ * std::max({s.x, s.y, s.z}));
}

float SphereCollider::Volume() const {
  return 4.0f / 3.0f * Mathf::PI * radius_ * radius_ * radius_;
}
