#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsEntry.h"

void BoxCollider::setSize(const glm::vec3& s) {
  size_ = glm::max(glm::abs(s), glm::vec3(1e-4f));
  Changed();
}

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& scale) const {
  // Bullet keeps the margin inside thin boxes (a tenth of the smallest half-extent).
  return new btBoxShape(ToBt(0.5f * size_ * glm::abs(scale)));
}
