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

void RecordObject::Save() {
  savedPosition = transform->position();
  savedRotation = transform->rotation();
  if (rigidbody) {
    savedPhysicsVelocity = rigidbody->velocity();
    savedPhysicsAngularVelocity = rigidbody->angularVelocity();
  }
}

void RecordObject::Restore() {
  transform->setPosition(savedPosition);
  transform->setRotation(savedRotation);
  if (rigidbody) {
    rigidbody->setVelocity(savedPhysicsVelocity);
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
