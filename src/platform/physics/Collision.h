#pragma once
// What a contact callback and a ray cast report.
#include <string>

#include <glm/glm.hpp>

class Collider;
class GameObject;
class Rigidbody;

// One contact between two objects, as seen from the object that receives it.
struct Collision {
  GameObject* gameObject = nullptr;    // the other object
  Collider* collider = nullptr;        // the other object's collider that touched
  Rigidbody* rigidbody = nullptr;      // the other object's body; nullptr when it is static
  Collider* thisCollider = nullptr;    // the receiver's own collider
  std::string name;                    // the other object's name (kept even if it goes)
  glm::vec3 point{0.0f};               // a contact point, world space
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other object toward the receiver
  glm::vec3 relativeVelocity{
      0.0f};             // receiver's velocity minus the other's, before the step (units/s)
  float impulse = 0.0f;  // total normal impulse of the step (mass units x units/s)
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
