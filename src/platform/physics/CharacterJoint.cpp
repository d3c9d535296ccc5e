#include "platform/physics/CharacterJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsEntry.h"
#include "platform/util/MathUtil.h"

namespace {
btTransform ToBtTransform(const glm::mat4& m) {
  btMatrix3x3 basis(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                    m[2][2]);
  return btTransform(basis, btVector3(m[3][0], m[3][1], m[3][2]));
}
glm::mat4 TurnAboutX(float deg) {
  return glm::mat4_cast(glm::angleAxis(deg * Mathf::Deg2Rad, glm::vec3(1, 0, 0)));
}
}  // namespace

btTypedConstraint* CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                    const glm::mat4& frameA,
                                                    const glm::mat4& frameB) const {
  // Bullet's twist range is symmetric: turn A's frame to the middle of [low, high].
  float mid = 0.5f * (lowTwistLimit + highTwistLimit);
  float twist = std::max(0.5f * (highTwistLimit - lowTwistLimit), 0.0f);
  glm::mat4 fa = frameA * TurnAboutX(mid);
  auto* c = new btConeTwistConstraint(a, b, ToBtTransform(fa), ToBtTransform(frameB));
  // swingSpan1 turns about the frame's z, swingSpan2 about its y (the swing axis).
  c->setLimit(std::max(swing2Limit, 0.0f) * Mathf::Deg2Rad,
              std::max(swing1Limit, 0.0f) * Mathf::Deg2Rad, twist * Mathf::Deg2Rad);
  return c;
}
