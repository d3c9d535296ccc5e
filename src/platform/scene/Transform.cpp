/*
 * Converts between a pose stored relative to the parent and world-space values. No world value is
 * cached: each query walks up the parent chain, so a moved ancestor shows at once and deep chains
 * cost more. The world setters go the other way and undo the parent's pose before they store.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/util/MathUtil.h"

glm::vec3 Transform::localEulerAngles() const {
  return Quat::ToEuler(local_.rotation);
}
void Transform::setLocalEulerAngles(const glm::vec3& deg) {
  local_.rotation = Quat::Euler(deg);
}

glm::mat4 Transform::localMatrix() const {
  // A point is scaled first, then rotated, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_.position);
  m *= glm::mat4_cast(local_.rotation);
  return glm::scale(m, local_.scale);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  // The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  Transform* p = parent();
  return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(local_.position, 1.0f))
           : local_.position;
}

void Transform::setPosition(const glm::vec3& world) {
  Transform* p = parent();
  local_.position = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
  glm::quat q = local_.rotation;
  for (Transform* p = parent(); p; p = p->parent()) q = p->local_.rotation * q;
  return q;
}

void Transform::setRotation(const glm::quat& world) {
  Transform* p = parent();
  local_.rotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const {
  return Quat::ToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& deg) {
  setRotation(Quat::Euler(deg));
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = local_.scale;
  // Multiplies axis by axis and ignores rotation, so it is only approximate under rotated parents
  // with uneven scale.
  for (Transform* p = parent(); p; p = p->parent()) s *= p->local_.scale;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& deg) {
  local_.rotation = local_.rotation * Quat::Euler(deg);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
  glm::vec3 dir = worldTarget - position();
  // A target at the object's own position gives no direction; the rotation then stays unchanged.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(Quat::LookRotation(dir, up));
}
