/*
 * Keeps a joint's settings and rest pose and hands them to the physics world, which makes and owns
 * the constraint. Configure() stores this object's pose in the connected object's space, and
 * Frames() combines that with the anchor and axis to place the joint on both sides. Enabling,
 * disabling or a new connected body leads to RefreshJoint(). A copy starts without its connected
 * body and looks it up by relative path when first needed.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace {
glm::mat4 PoseMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.rotation());
  m[3] = glm::vec4(t.position(), 1.0f);
  return m;
}

// Path from `from` down to `to` after going up `up` levels; false when unrelated.
bool RelativePath(const GameObject* from, const GameObject* to, int& up, std::string& path) {
  // Climbs from `from` until an ancestor also holds `to`. For siblings A and B, up is 1 and path
  // is "B"; for one and the same object, up is 0 and path is empty.
  up = 0;
  for (const GameObject* a = from; a; a = a->parent(), ++up) {
    std::vector<const GameObject*> chain;
    const GameObject* b = to;
    while (b && b != a) {
      chain.push_back(b);
      b = b->parent();
    }
    if (b != a) continue;
    path.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += (*it)->name();
    }
    return true;
  }
  return false;
}
}  // namespace

Joint::Joint(const Joint& other)
    : Component(other),
      anchor(other.anchor),
      axis(other.axis),
      enableCollision(other.enableCollision) {
  configured_ = other.configured_;
  restInOther_ = other.restInOther_;
  if (other.connected_ && other.gameObject() && other.connected_->gameObject())
    if (!RelativePath(other.gameObject(), other.connected_->gameObject(), connectedUp_,
                      connectedPath_))
      connectedUp_ = -1;
}

Joint::~Joint() = default;

Rigidbody* Joint::ResolveConnected() {
  if (!connected_ && connectedUp_ >= 0 && gameObject()) {
    GameObject* o = gameObject();
    for (int i = 0; i < connectedUp_ && o; ++i) o = o->parent();
    if (o && !connectedPath_.empty()) o = o->FindChild(connectedPath_);
    if (o) connected_ = o->GetComponent<Rigidbody>();
    // There is one try only: the path is dropped even when nothing was found.
    connectedUp_ = -1;
  }
  return connected_;
}

void Joint::setConnectedBody(Rigidbody* body) {
  connected_ = body;
  connectedLost_ = false;
  connectedUp_ = -1;
  Configure();
  Changed();
}

void Joint::Configure() {
  if (!gameObject()) return;
  Rigidbody* other = ResolveConnected();
  glm::mat4 self = PoseMatrix(transform());
  // With the other object at x = 2 and this one at x = 5, both unrotated, the stored offset is x =
  // 3.
  restInOther_ = other ? glm::inverse(PoseMatrix(other->transform())) * self : self;
  configured_ = true;
}

void Joint::Frames(glm::mat4& inSelf, glm::mat4& inOther) const {
  // At the anchor, x along the axis, y along the swing axis when there is one.
  glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
  glm::vec3 hint = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  glm::vec3 swing = SwingHint();
  // A swing hint almost parallel to x leaves no usable second axis, so the default hint stays.
  if (glm::length(swing - glm::dot(swing, x) * x) > 1e-4f) hint = swing;
  glm::vec3 y = glm::normalize(hint - glm::dot(hint, x) * x);
  glm::vec3 z = glm::cross(x, y);
  inSelf = glm::mat4(1.0f);
  inSelf[0] = glm::vec4(x, 0);
  inSelf[1] = glm::vec4(y, 0);
  inSelf[2] = glm::vec4(z, 0);
  inSelf[3] = glm::vec4(
      anchor * (gameObject() ? gameObject()->transform().lossyScale() : glm::vec3(1.0f)), 1);
  inOther = restInOther_ * inSelf;
}

void Joint::Changed() {
  if (!live_ || !gameObject()) return;
  PhysicsWorld::Of(gameObject()->world()).RefreshJoint(this);
}

void Joint::OnEnable() {
  live_ = true;
  if (!configured_) Configure();
  PhysicsWorld::Of(gameObject()->world()).RefreshJoint(this);
}

void Joint::OnDisable() {
  live_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Find(gameObject()->world())) w->RefreshJoint(this);
}

void Joint::OnDestroy() {
  live_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Find(gameObject()->world())) w->ForgetJoint(this);
}
