#pragma once
// One object taking part in replays: its pose (and sprite visibility) per
// recorded frame, and the live pose saved while a replay is shown.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;
class Rigidbody;
class SpriteRenderer;
class Transform;

class RecordObject {
 public:
  enum RecordFlags : uint32_t {
    RecordNone = 0,
    RecordPosition = 1,
    RecordRotation = 2,
    SavePhysics = 4,
    RecordEnabled = 8,
    RecordSpriteRendererActive = 16,
    RecordDefaults = RecordPosition | RecordRotation,
  };

  RecordObject(GameObject* object, uint32_t flags, int size);

  uint32_t recordFlags = RecordDefaults;
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  // World poses per slot, sized and filled by the recorder when frames are
  // played back (or Recorder::ResolveAll runs): nothing is allocated before.
  std::vector<glm::vec3> position;
  std::vector<glm::quat> rotation;
  std::vector<uint8_t> spriteRendererActive;  // empty without a sprite to record
  glm::vec3 savedPosition{0.0f};              // local to the parent, as the live pose was saved
  glm::quat savedRotation{1, 0, 0, 0};
  glm::vec3 savedPhysicsVelocity{0.0f};
  glm::vec3 savedPhysicsAngularVelocity{0.0f};
  SpriteRenderer* spriteRenderer = nullptr;
  Rigidbody* rigidbody = nullptr;

  // Stores what the object itself records for this frame (its sprite's
  // visibility); the recorder fills in the pose.
  void Record(int slot);
  // Gives `position` and `rotation` `size` slots.
  void EnsureSlots(int size);
  void Apply(int slot);
  void Save();
  void Restore();
  // Slot i takes old slot (i + shift) mod size.
  void Rotate(int shift);
};
