#include "match/RecordObject.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

RecordObject::RecordObject(GameObject* o, uint32_t flags, int size)
    : recordFlags(flags), object(o), transform(&o->transform()) {
  if (flags & RecordSpriteRendererActive) {
    spriteRenderer = o->GetComponent<SpriteRenderer>();
    if (spriteRenderer) spriteRendererActive.assign(size, 0);
  }
  if (flags & SavePhysics) rigidbody = o->GetComponent<Rigidbody>();
}

void RecordObject::Record(int slot) {
  if (!spriteRendererActive.empty()) spriteRendererActive[slot] = spriteRenderer->enabled();
}

void RecordObject::EnsureSlots(int size) {
  if (static_cast<int>(position.size()) < size) position.resize(static_cast<size_t>(size));
  if (static_cast<int>(rotation.size()) < size) rotation.resize(static_cast<size_t>(size));
}

void RecordObject::Apply(int slot) {
  transform->setPosition(position[slot]);
  transform->setRotation(rotation[slot]);
  if (!spriteRendererActive.empty()) spriteRenderer->setEnabled(spriteRendererActive[slot] != 0);
}

// The local pose: written back it gives the very same bits, where a world
// pose would be turned back into a local one with rounding.
void RecordObject::Save() {
  savedPosition = transform->localPosition();
  savedRotation = transform->localRotation();
  if (rigidbody) {
    savedPhysicsVelocity = rigidbody->velocity();
    savedPhysicsAngularVelocity = rigidbody->angularVelocity();
  }
}

void RecordObject::Restore() {
  transform->setLocalPosition(savedPosition);
  transform->setLocalRotation(savedRotation);
  // Only what changed: setting a body's speed wakes it, and a body that was
  // falling asleep would then sleep later than it would have without the replay.
  if (rigidbody) {
    if (rigidbody->velocity() != savedPhysicsVelocity) rigidbody->setVelocity(savedPhysicsVelocity);
    if (rigidbody->angularVelocity() != savedPhysicsAngularVelocity)
      rigidbody->setAngularVelocity(savedPhysicsAngularVelocity);
  }
}

void RecordObject::Rotate(int shift) {
  std::rotate(position.begin(), position.begin() + shift, position.end());
  std::rotate(rotation.begin(), rotation.begin() + shift, rotation.end());
  if (!spriteRendererActive.empty())
    std::rotate(spriteRendererActive.begin(), spriteRendererActive.begin() + shift,
                spriteRendererActive.end());
}
