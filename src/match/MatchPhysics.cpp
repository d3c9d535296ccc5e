/*
 * Loads the tuned constants into the world's physics; kGravity is a positive magnitude, so it is
 * negated here.
 */
#include "match/MatchPhysics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

void MatchPhysics::Apply(World& world) {
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.setGravity({0.0f, -kGravity, 0.0f});
  physics.setJointSolverIterations(kRagdollSolverIterations);
}
