/*
 * Holds what the collider shapes share and keeps the physics world in step with it. Setters store
 * their value, some within limits, and call Changed, which asks for a refresh only while the
 * collider is live; OnEnable sets that state, OnDisable and OnDestroy clear it. Subclasses supply
 * the shape itself.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// live_ is left out: in a copy it stays false until the copy's own OnEnable.
Collider::Collider(const Collider& other)
    : Component(other),
      materialName(other.materialName),
      frictionCombine(other.frictionCombine),
      bounceCombine(other.bounceCombine),
      rollingFrictionCombine(other.rollingFrictionCombine),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      rollingFriction_(other.rollingFriction_) {}

float Collider::CombineValues(float a, Combine ca, float b, Combine cb) {
  // Relies on the order of the enum. Average with Maximum on 0.2 and 0.6 gives 0.6; Average on
  // both gives 0.4.
  switch (std::max(ca, cb)) {
    case Combine::Minimum:
      return std::min(a, b);
    case Combine::Multiply:
      return a * b;
    case Combine::Maximum:
      return std::max(a, b);
    case Combine::Average:
      break;
  }
  return 0.5f * (a + b);
}

void Collider::Changed() {
  if (!live_ || !gameObject()) return;
  PhysicsWorld::Of(gameObject()->world()).Refresh(gameObject());
}

void Collider::setCenter(const glm::vec3& c) {
  center_ = c;
  Changed();
}
void Collider::setIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed();
}
void Collider::setFriction(float f) {
  friction_ = std::max(0.0f, f);
  Changed();
}
void Collider::setBounciness(float b) {
  bounciness_ = std::clamp(b, 0.0f, 1.0f);
  Changed();
}
void Collider::setRollingFriction(float f) {
  rollingFriction_ = std::max(0.0f, f);
  Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  return rb && rb->live() ? rb : nullptr;
}

bool Collider::GetBounds(glm::vec3& min, glm::vec3& max) const {
  if (!live_ || !gameObject()) return false;
  glm::vec3 scale = gameObject()->transform().lossyScale();
  // Built only to be measured and freed on return; center_ is not in the shape, so it goes into
  // the position.
  std::unique_ptr<btCollisionShape> shape(CreateShape(scale));
  glm::vec3 pos = gameObject()->transform().TransformPoint(center_);
  btTransform t(ToBt(gameObject()->transform().rotation()), ToBt(pos));
  btVector3 mn, mx;
  shape->getAabb(t, mn, mx);
  min = ToGlm(mn);
  max = ToGlm(mx);
  return true;
}

void Collider::OnEnable() {
  live_ = true;
  PhysicsWorld::Of(gameObject()->world()).Refresh(gameObject());
}

void Collider::OnDisable() {
  // Cleared before Refresh, so that live() is already false during it.
  live_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Find(gameObject()->world())) w->Refresh(gameObject());
}

void Collider::OnDestroy() {
  // After OnDisable there is nothing left to take out.
  if (!live_) return;
  live_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Find(gameObject()->world())) w->Refresh(gameObject());
}
