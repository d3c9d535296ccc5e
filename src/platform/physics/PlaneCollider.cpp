/*
 * Builds an endless Bullet plane facing local +y, so scale is ignored.
 */
#include "platform/physics/PlaneCollider.h"

#include <btBulletCollisionCommon.h>

btCollisionShape* PlaneCollider::CreateShape(const glm::vec3&) const {
  return new btStaticPlaneShape(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
}
