/*
 * Keeps a capsule's radius, height and axis within range and turns them into a Bullet shape. Each
 * setter ends in Changed(), so a live collider is refreshed.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/util/MathUtil.h"

void CapsuleCollider::setRadius(float r) {
  radius_ = std::max(r, 1e-4f);
  Changed();
}
void CapsuleCollider::setHeight(float h) {
  height_ = std::max(h, 0.0f);
  Changed();
}
void CapsuleCollider::setDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  Changed();
}

btCollisionShape* CapsuleCollider::CreateShape(const glm::vec3& scale) const {
  glm::vec3 s = glm::abs(scale);
  float along = s[direction_];
  // The caps stay round, so the larger of the two cross scales sets the radius.
  float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  float r = radius_ * across;
  // Radius 0.5 and height 2 at scale 1 give 2 - 1 = 1; a height below the diameter gives 0, a
  // sphere.
  float h = std::max(height_ * along - 2.0f * r, 0.0f);  // Bullet's height leaves out the caps
  switch (direction_) {
    case 0:
      return new btCapsuleShapeX(r, h);
    case 2:
      return new btCapsuleShapeZ(r, h);
    default:
      return new btCapsuleShape(r, h);
  }
}

float CapsuleCollider::Volume() const {
  float cyl = std::max(height_ - 2.0f * radius_, 0.0f);
  return Mathf::PI * radius_ * radius_ * (cyl + 4.0f / 3.0f * radius_);
}
