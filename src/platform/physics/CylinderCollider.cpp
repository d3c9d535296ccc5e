/*
 * Builds a Bullet cylinder about the chosen local axis from a radius, height and direction that
 * the setters clamp before they call Changed().
 */
#include "platform/physics/CylinderCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/util/MathUtil.h"

void CylinderCollider::setRadius(float r) {
  radius_ = std::max(r, 1e-4f);
  Changed();
}
void CylinderCollider::setHeight(float h) {
  height_ = std::max(h, 1e-4f);
  Changed();
}
void CylinderCollider::setDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  Changed();
}

btCollisionShape* CylinderCollider::CreateShape(const glm::vec3& scale) const {
  glm::vec3 s = glm::abs(scale);
  float along = s[direction_];
  // A round section needs one radius, so the larger cross scale wins: direction 1, scale (2, 3,
  // 4), radius 0.5 and height 2 give half extents (2, 3, 2).
  float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  float r = radius_ * across, half = 0.5f * height_ * along;
  switch (direction_) {
    case 0:
      return new btCylinderShapeX(btVector3(half, r, r));
    case 2:
      return new btCylinderShapeZ(btVector3(r, r, half));
    default:
      return new btCylinderShape(btVector3(r, half, r));
  }
}

float CylinderCollider::Volume() const {
  return Mathf::PI * radius_ * radius_ * height_;
}
