#pragma once
#include "platform/physics/Collider.h"

// An endless plane through the object's origin (plus centre), facing the local +y;
// everything below it is solid. Static only: a Rigidbody on the same object is ignored.
class PlaneCollider : public Collider {
 public:
  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
  float Volume() const override { return 0.0f; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<PlaneCollider>(*this);
  }
};
