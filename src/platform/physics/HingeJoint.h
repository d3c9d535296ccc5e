#pragma once
#include "platform/physics/Joint.h"

// Turns about `axis` only, within [minLimit, maxLimit] degrees when useLimits: knees, elbows.
class HingeJoint : public Joint {
 public:
  bool useLimits = true;
  float minLimit = -90.0f;
  float maxLimit = 0.0f;

  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const glm::mat4& frameA,
                                      const glm::mat4& frameB) const override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<HingeJoint>(*this); }
};
