#pragma once
// Internal to the physics folder: what the physics world keeps per collision object.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Collider;
class GameObject;
class Rigidbody;

enum class EntryKind {
  Rigid,    // a Rigidbody with the object's solid colliders (one shape or a compound)
  Static,   // one solid collider of an object without a Rigidbody (or a plane)
  Trigger,  // one trigger collider
};

struct PhysicsEntry {
  GameObject* object = nullptr;
  EntryKind kind = EntryKind::Static;
  Rigidbody* rigidbody = nullptr;    // Rigid: its body; Trigger: the object's body, if any
  std::vector<Collider*> colliders;  // Rigid: compound children in order; else exactly one
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCollisionObject> co;
  // Where the collision object sits in the object's frame (scaled local units): the centre
  // of mass for a body, the collider's centre otherwise.
  glm::vec3 offset{0.0f};
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 preVelocity{0.0f};
  int depth = 0;
  int group = 0;  // the body's collision group; 0 none
  bool dynamic = false;

  btRigidBody* body() const {
    return kind == EntryKind::Rigid ? static_cast<btRigidBody*>(co.get()) : nullptr;
  }
  // The collider a contact point names: the compound child, else the first.
  Collider* ColliderAt(int index) const {
    if (colliders.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(colliders.size())) return colliders[index];
    return colliders.front();
  }
};

inline btVector3 ToBt(const glm::vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
