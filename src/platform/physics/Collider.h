#pragma once
// Base of the shapes an object collides with. A collider joins the Rigidbody on its own
// object; without one it is static (it still follows its Transform when code moves it).
// Friction, bounciness and rolling friction of two colliders in contact are averaged
// unless a collider asks for another rule (see Combine).
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class btCollisionShape;
class Rigidbody;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);

  // Offset of the shape from the object's origin, in the object's local space.
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& c);
  // Triggers report OnTriggerEnter/Exit and do not push anything.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);

  // The physics material's name ("Bande", "Lawn" ...), read by contact handlers.
  std::string materialName;
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }  // 0 no bounce, 1 elastic
  void setBounciness(float b);
  // Resists rolling: a ball on the turf needs some to stop (angular drag alone barely
  // slows a ball that rolls without slipping).
  float rollingFriction() const { return rollingFriction_; }
  void setRollingFriction(float f);

  // How a value of two colliders in contact is combined. When the two colliders ask
  // for different rules, the later one in this list wins (as common engines do).
  enum class Combine { Average, Minimum, Multiply, Maximum };
  // Read when a contact starts; changing them needs no rebuild.
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;
  Combine rollingFrictionCombine = Combine::Average;
  static float CombineValues(float a, Combine ca, float b, Combine cb);

  // The Rigidbody this collider belongs to, or nullptr when it is static.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, as last placed in the physics world.
  bool GetBounds(glm::vec3& min, glm::vec3& max) const;

  // Made for the physics world, scaled by the object's scale. Centre not included.
  virtual btCollisionShape* CreateShape(const glm::vec3& scale) const = 0;
  // Approximate volume at unit scale; weights the centre of mass of several colliders.
  virtual float Volume() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool live() const { return live_; }  // enabled and in the physics world's view

 protected:
  // Shape settings changed: the physics world rebuilds this object.
  void Changed();

 private:
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  float rollingFriction_ = 0.0f;
  bool live_ = false;
};
