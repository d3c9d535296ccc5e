/*
 * Makes a Bullet hinge from a joint's two frames, turning the glm matrices into Bullet transforms
 * after moving the joint axis onto the z axis.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/util/MathUtil.h"

namespace {
btTransform ToBtTransform(const glm::mat4& m) {
  // glm indexes by column and btMatrix3x3 takes rows, so the indices swap here.
  btMatrix3x3 basis(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                    m[2][2]);
  return btTransform(basis, btVector3(m[3][0], m[3][1], m[3][2]));
}
// Bullet's hinge turns about the frame's z; ours about its x (the joint axis).
glm::mat4 XToZ(const glm::mat4& m) {
  glm::mat4 r(1.0f);
  // Shifting the columns in a cycle keeps the frame right-handed.
  r[0] = m[1];
  r[1] = m[2];
  r[2] = m[0];
  r[3] = m[3];
  return r;
}
}  // namespace

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                const glm::mat4& frameA,
                                                const glm::mat4& frameB) const {
  auto* c = new btHingeConstraint(a, b, ToBtTransform(XToZ(frameA)), ToBtTransform(XToZ(frameB)));
  if (useLimits) c->setLimit(minLimit * Mathf::Deg2Rad, maxLimit * Mathf::Deg2Rad);
  return c;
}
