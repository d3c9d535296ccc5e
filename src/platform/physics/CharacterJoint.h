#pragma once
#include "platform/physics/Joint.h"

// A ball-and-socket joint with a twist range about `axis` and swing ranges about
// `swingAxis` and the axis square to both (degrees): shoulders, hips, neck.
class CharacterJoint : public Joint {
 public:
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;

  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const glm::mat4& frameA,
                                      const glm::mat4& frameB) const override;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<CharacterJoint>(*this);
  }

 protected:
  glm::vec3 SwingHint() const override { return swingAxis; }
};
