#pragma once
#include "platform/physics/Collider.h"

// A capsule along one local axis (0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int axis);

  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
  float Volume() const override;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<CapsuleCollider>(*this);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};
