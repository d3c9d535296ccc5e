#pragma once
// Ties the Rigidbody on this object to `connectedBody` (or to the world when none) at
// `anchor`, a point in this object's local space. The joint's frame is taken from the
// two objects' poses the first time both take part in the world (or at Configure()),
// so build ragdolls in their rest pose. Connected bodies do not collide with each other
// unless enableCollision is set.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

class Rigidbody;
class btRigidBody;
class btTypedConstraint;

class Joint : public Component {
 public:
  Joint() = default;
  Joint(const Joint& other);
  ~Joint() override;

  Rigidbody* connectedBody() const { return connected_; }
  void setConnectedBody(Rigidbody* body);
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1.0f, 0.0f, 0.0f};  // local; the twist axis or hinge axis
  bool enableCollision = false;
  // Takes the joint's frames from the objects' present poses.
  void Configure();
  bool configured() const { return configured_; }
  // True while the constraint acts in the physics world.
  bool isActive() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Made by the physics world; frames are relative to each body's centre of mass.
  virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b,
                                              const glm::mat4& frameA,
                                              const glm::mat4& frameB) const = 0;

 protected:
  void Changed();
  // The second axis of the joint frame, for joints that have one.
  virtual glm::vec3 SwingHint() const { return glm::vec3(0.0f); }

 private:
  friend class PhysicsWorld;
  Rigidbody* connected_ = nullptr;
  bool configured_ = false;
  bool live_ = false;
  // The joint frame in this object's and in the connected object's space (unscaled).
  glm::mat4 frameInSelf_{1.0f};
  glm::mat4 frameInOther_{1.0f};
  btTypedConstraint* constraint_ = nullptr;  // owned by the physics world
  // A copy made by Instantiate finds its connected body by the original's relative path.
  int connectedUp_ = -1;
  std::string connectedPath_;
  Rigidbody* ResolveConnected();
};
