#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);  // scaled by the largest axis of the object's scale

  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
  float Volume() const override;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<SphereCollider>(*this);
  }

 private:
  float radius_ = 0.5f;
};
