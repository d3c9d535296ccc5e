#pragma once
// Ties the Rigidbody on this object to `connectedBody` (or to the world when none) at
// `anchor`, a point in this object's local space. The rest pose of the two objects is
// taken when the joint is enabled or given its connected body (or at Configure()), so
// build ragdolls in their rest pose: limits are measured from it, whatever pose the
// bodies are in when they later join the world. Connected bodies do not collide with
// each other unless enableCollision is set.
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
  // Takes the rest pose from the objects' present poses.
  void Configure();
  bool configured() const { return configured_; }
  // True while the constraint acts in the physics world.
  bool isActive() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Made by the physics world; frames are relative to each body's centre of mass.
  virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b,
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
  // At rest: this object's pose in the connected object's space (in the world's when
  // there is none), unscaled.
  glm::mat4 restInOther_{1.0f};
  // The joint frame from anchor and axis, in this object's and in the other's space.
  void Frames(glm::mat4& inSelf, glm::mat4& inOther) const;
  btTypedConstraint* constraint_ = nullptr;  // owned by the physics world
  // A copy made by Instantiate finds its connected body by the original's relative path.
  bool connectedLost_ = false;  // the connected body was destroyed
  int connectedUp_ = -1;
  std::string connectedPath_;
  Rigidbody* ResolveConnected();
};
