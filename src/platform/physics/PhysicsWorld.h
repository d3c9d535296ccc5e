#pragma once
// The Bullet world of one World: made on first use, stepped once per physics step right
// after every component's FixedUpdate (World::AddFixedStepHook). After each step it writes
// dynamic poses to their Transforms and delivers contact begin and end, once per pair of
// objects, to the components of both (OnCollisionEnter/Exit, OnTriggerEnter/Exit).
// Components may disable, remove or destroy bodies from inside those calls.
#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "platform/physics/Collision.h"
#include "platform/scene/World.h"

class Collider;
class Rigidbody;
class Joint;
class GameObject;

class PhysicsWorld : public WorldSubsystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(World& world) { return world.GetSubsystem<PhysicsWorld>(); }
  static PhysicsWorld* Find(World& world) { return world.FindSubsystem<PhysicsWorld>(); }

  // Units per second squared; (0, -9.81, 0) until set.
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // Solver passes per step (6 until set): fewer is faster, joints and stacks get softer.
  int solverIterations() const;
  void setSolverIterations(int n);
  // Solver passes for islands held together by joints (ragdolls), 0 (until set) for
  // solverIterations(). Islands are solved one by one, so the rest keep their passes.
  int jointSolverIterations() const;
  void setJointSolverIterations(int n);

  // One world step of dt seconds with its contact delivery (the step hook calls it).
  void Step(float dt);

  // Closest hit along the ray within maxDistance; triggers only when asked.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, bool hitTriggers = false) const;
  // Stops (or allows again) contacts between two colliders' objects.
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

  std::size_t objectCount() const;  // collision objects in the Bullet world
  std::size_t touchingPairs() const;
  int stepCount() const { return steps_; }

  // Called by the components when what they add to the world changes.
  void Refresh(GameObject* object);
  void RefreshJoint(Joint* joint);
  void ForgetJoint(Joint* joint);
  void ForgetRigidbody(Rigidbody* body);  // it is being destroyed

  struct Impl;

 private:
  World& world_;
  int hook_ = 0;
  int steps_ = 0;
  std::unique_ptr<Impl> impl_;
};
