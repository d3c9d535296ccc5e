/*
 * A box whose stored size is unscaled: CreateShape applies the object's scale, Volume does not.
 * setSize keeps each edge at 0.0001 or more.
 */
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }  // full edge lengths
  void setSize(const glm::vec3& s);

  btCollisionShape* CreateShape(const glm::vec3& scale) const override;
  float Volume() const override { return size_.x * size_.y * size_.z; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

 private:
  glm::vec3 size_{1.0f};
};
