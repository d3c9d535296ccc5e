#pragma once
// A body the physics world moves. Dynamic bodies write their pose to the Transform after
// each step; kinematic ones follow their Transform (code or animation moves them) and push
// dynamic bodies out of the way (a jump of more than 2 units in one step is a teleport).
// Code that moves the Transform of a dynamic body, or one of its parents, teleports it.
// The shape is made from the Colliders on the same object; its centre of mass is their centre.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

class btRigidBody;
struct PhysicsEntry;

enum class ForceMode {
  Force,           // mass x units/s², spread over the next step
  Acceleration,    // units/s², spread over the next step, mass ignored
  Impulse,         // mass x units/s, at once
  VelocityChange,  // units/s, at once, mass ignored
};

// Freezes movement along or rotation about world axes (bit flags).
enum RigidbodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 0,
  kFreezePositionY = 1 << 1,
  kFreezePositionZ = 1 << 2,
  kFreezeRotationX = 1 << 3,
  kFreezeRotationY = 1 << 4,
  kFreezeRotationZ = 1 << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float m);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // Unity-style damping: each step v *= max(0, 1 - drag x dt).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  // Cap on the angular speed, radians per second.
  float maxAngularVelocity = 7.0f;
  std::uint32_t constraints() const { return constraints_; }
  void setConstraints(std::uint32_t flags);
  CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
  void setCollisionDetectionMode(CollisionDetectionMode mode);

  // Units per second, world space; of the centre of mass.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  // Radians per second, world space.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);

  // The body's pose is its object's: reading gives the Transform's world pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 worldCenterOfMass() const;
  // Moves the object there; a kinematic body sweeps there during the next step.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  // Velocity of the body at a world point (linear plus angular part).
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

  // Bodies at rest fall asleep after a while and wake on contact or force.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool canSleep() const { return canSleep_; }
  void setCanSleep(bool can);

  // Bodies that share a non-zero group never touch each other: a ragdoll's own parts,
  // which saves the narrow phase between limbs lying close together.
  int collisionGroup() const { return collisionGroup_; }
  void setCollisionGroup(int group);

  // True while the body takes part in the physics world's steps.
  bool isSimulated() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Rigidbody>(*this); }

  bool live() const { return live_; }
  btRigidBody* btBody() const;  // nullptr while not simulated

 private:
  friend class PhysicsWorld;
  void Changed();
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool canSleep_ = true;
  std::uint32_t constraints_ = kFreezeNone;
  int collisionGroup_ = 0;
  CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
  // Kept while the body is not simulated, and carried across rebuilds.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  bool live_ = false;
  PhysicsEntry* entry_ = nullptr;
};
