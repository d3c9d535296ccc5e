#pragma once
// Position, rotation and scale of a scene object, local to its parent.
// Conventions: y up, forward = +z, right = +x; Euler angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  // The parent object's transform (kept here by GameObject: world poses walk it often).
  Transform* parent() const { return parent_; }

  // The three local parts side by side: a replay copies them every frame.
  struct Local {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  const Local& local() const { return local_; }

  const glm::vec3& localPosition() const { return local_.position; }
  void setLocalPosition(const glm::vec3& p) { local_.position = p; }
  const glm::quat& localRotation() const { return local_.rotation; }
  void setLocalRotation(const glm::quat& q) { local_.rotation = q; }
  const glm::vec3& localScale() const { return local_.scale; }
  void setLocalScale(const glm::vec3& s) { local_.scale = s; }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& deg);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& deg);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  void Translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  // Turns about the local axes by Euler angles in degrees.
  void Rotate(const glm::vec3& deg);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  Local local_{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
};
