/*
 * Gives one component two sources of truth. While entry_ is set, velocities are read from the
 * Bullet body; otherwise they come from the cached members. Most settings are stored first and
 * then handed to PhysicsWorld::Refresh, while mass, velocity and forces go straight to a dynamic
 * body. Refresh requests are made only between OnEnable and OnDisable, tracked by live_, so
 * settings changed earlier are simply kept until the body goes live. Forces, torques and Sleep do
 * nothing without a dynamic body.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

// Reads the velocities through the accessors, so copying a simulated body takes its present Bullet
// velocity rather than the older cached one. live_ and entry_ are left at their defaults: the copy
// has no body until its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      drag(other.drag),
      angularDrag(other.angularDrag),
      maxAngularVelocity(other.maxAngularVelocity),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      canSleep_(other.canSleep_),
      constraints_(other.constraints_),
      collisionGroup_(other.collisionGroup_),
      ccd_(other.ccd_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() = default;

// A non-null result implies that entry_ is set, which is why callers test the body first and then
// read entry_->dynamic.
btRigidBody* Rigidbody::btBody() const {
  return entry_ ? entry_->body() : nullptr;
}
bool Rigidbody::isSimulated() const {
  return entry_ != nullptr;
}

void Rigidbody::Changed() {
  if (!live_ || !gameObject()) return;
  // The current motion must be saved before Refresh, since the cached velocities may date from
  // before the body was simulated.
  if (btRigidBody* b = btBody(); b && entry_->dynamic) {
    velocity_ = ToGlm(b->getLinearVelocity());
    angularVelocity_ = ToGlm(b->getAngularVelocity());
  }
  PhysicsWorld::Of(gameObject()->world()).Refresh(gameObject());
}

void Rigidbody::setMass(float m) {
  // Bullet treats zero mass as immovable, so a dynamic body has to stay above zero.
  mass_ = std::max(m, 1e-4f);
  if (btRigidBody* b = btBody(); b && entry_->dynamic) {
    btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
    if (!entry_->colliders.empty()) b->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    b->setMassProps(mass_, inertia);
    // The world-space inertia tensor is derived from the local one and would otherwise stay out of
    // date until recomputed.
    b->updateInertiaTensor();
    b->activate(true);
  }
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Either way the body starts still: a kinematic body's swept speed is not kept.
  velocity_ = angularVelocity_ = glm::vec3(0.0f);
  // Refresh is called directly because Changed() would first copy the old body's velocities over
  // the zeros just written.
  if (live_ && gameObject()) PhysicsWorld::Of(gameObject()->world()).Refresh(gameObject());
}

void Rigidbody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  Changed();
}

void Rigidbody::setConstraints(std::uint32_t flags) {
  constraints_ = flags;
  Changed();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
  if (ccd_ == mode) return;
  ccd_ = mode;
  Changed();
}

void Rigidbody::setCollisionGroup(int group) {
  if (collisionGroup_ == group) return;
  collisionGroup_ = group;
  Changed();
}

void Rigidbody::setCanSleep(bool can) {
  if (canSleep_ == can) return;
  canSleep_ = can;
  Changed();
}

glm::vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = btBody()) return ToGlm(b->getLinearVelocity());
  return isKinematic_ ? glm::vec3(0.0f) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (btRigidBody* b = btBody(); b && entry_->dynamic) {
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());  // frozen axes stay frozen
    // Setting zero does not wake a sleeping body, so code that holds a body still this way lets it
    // rest.
    if (v != glm::vec3(0.0f)) b->activate(true);
    return;
  }
  // Reached without a dynamic body: the value waits in the cache, except that a kinematic body's
  // speed comes from its movement and cannot be set.
  velocity_ = isKinematic_ ? glm::vec3(0.0f) : v;
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = btBody()) return ToGlm(b->getAngularVelocity());
  return isKinematic_ ? glm::vec3(0.0f) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  glm::vec3 capped = w;
  float len = glm::length(w);
  // Scales the length and keeps the axis: with a cap of 7, (0, 14, 0) becomes (0, 7, 0).
  if (len > maxAngularVelocity && len > 0.0f) capped *= maxAngularVelocity / len;
  if (btRigidBody* b = btBody(); b && entry_->dynamic) {
    b->setAngularVelocity(ToBt(capped) * b->getAngularFactor());
    if (capped != glm::vec3(0.0f)) b->activate(true);
    return;
  }
  angularVelocity_ = isKinematic_ ? glm::vec3(0.0f) : capped;
}

glm::vec3 Rigidbody::position() const {
  return transform().position();
}
glm::quat Rigidbody::rotation() const {
  return transform().rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = btBody()) return ToGlm(b->getCenterOfMassPosition());
  return transform().position();
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  transform().setPosition(p);
}
void Rigidbody::MoveRotation(const glm::quat& q) {
  transform().setRotation(q);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* b = btBody();
  if (!b || !entry_->dynamic) return;
  // Bullet does not integrate a sleeping body, so it is woken before the force is applied.
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again: acceleration 3 on mass 2 is passed as force 6 and yields
      // 3.
      b->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet's apply calls mask frozen axes themselves, but setting the velocity does not, so
      // the linear factor is applied here.
      b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* b = btBody();
  if (!b || !entry_->dynamic) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      // Angular acceleration regardless of the inertia.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(torque));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
      break;
  }
  // Instant changes respect the cap at once; forces are capped after the step.
  btVector3 w = b->getAngularVelocity();
  if (float len = w.length(); len > maxAngularVelocity && len > 0.0f)
    b->setAngularVelocity(w * (maxAngularVelocity / len));
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  btRigidBody* b = btBody();
  if (!b || !entry_->dynamic) return;
  b->activate(true);
  // Bullet expects the offset from the centre of mass along world axes, not the world point
  // itself.
  btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(ToBt(force), rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(ToBt(force * mass_), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(ToBt(force), rel);
      break;
    case ForceMode::VelocityChange:
      // Multiplying by the mass makes the linear change equal to the given vector; the spin gained
      // still depends on the inertia and the offset.
      b->applyImpulse(ToBt(force * mass_), rel);
      break;
  }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  // The point's velocity is v + w x offset: with v zero, w (0, 2, 0) and offset (1, 0, 0) it is
  // (0, 0, -2).
  if (btRigidBody* b = btBody())
    return ToGlm(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
  return velocity_;
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = btBody(); b && entry_->dynamic) {
    // Velocities are cleared first so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = btBody(); b && entry_->dynamic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = btBody();
  if (!b || !entry_->dynamic) return false;
  return !b->isActive();
}

void Rigidbody::OnEnable() {
  live_ = true;
  PhysicsWorld::Of(gameObject()->world()).Refresh(gameObject());
}

void Rigidbody::OnDisable() {
  live_ = false;
  // Find is used instead of Of so that disabling, perhaps during teardown, does not create a
  // physics world. live_ is already false here, so Refresh sees the body as gone.
  if (PhysicsWorld* w = PhysicsWorld::Find(gameObject()->world())) w->Refresh(gameObject());
}

void Rigidbody::OnDestroy() {
  PhysicsWorld* w = PhysicsWorld::Find(gameObject()->world());
  if (!w) return;
  // Forgetting comes before the refresh, so the world drops this pointer first. If OnDisable
  // already ran, live_ is false and no second refresh is needed.
  w->ForgetRigidbody(this);
  if (live_) {
    live_ = false;
    w->Refresh(gameObject());
  }
}
