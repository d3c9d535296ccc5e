/*
 * Builds the objects that the physics tests share and records the callbacks they receive. The
 * makers create a named object, place it and add its collider before any Rigidbody; tests call
 * them once an Application exists and get plain pointers back. A ContactLog added to such an
 * object turns callbacks into strings that tests compare or count.
 */
#pragma once
// Small scenes for the physics tests: a turf plane, spheres, boxes, posts.
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

inline GameObject* MakeGround(const std::string& name = "LawnPhysic", float bounciness = 0.0f) {
  GameObject* g = GameObject::Create(name);
  auto* p = g->AddComponent<PlaneCollider>();
  p->setBounciness(bounciness);
  return g;
}

inline Rigidbody* MakeBall(const std::string& name, const glm::vec3& pos, float radius = 0.375f,
                           float bounciness = 0.0f) {
  GameObject* o = GameObject::Create(name);
  o->transform().setPosition(pos);
  auto* s = o->AddComponent<SphereCollider>();
  s->setRadius(radius);
  s->setBounciness(bounciness);
  return o->AddComponent<Rigidbody>();
}

inline Rigidbody* MakeBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                          bool body = true) {
  GameObject* o = GameObject::Create(name);
  o->transform().setPosition(pos);
  o->AddComponent<BoxCollider>()->setSize(size);
  // Without a body the box is static and the result is null, so callers find it by name instead.
  return body ? o->AddComponent<Rigidbody>() : nullptr;
}

// Records what a component hears, in order.
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  // The copies keep plain pointers to objects and colliders, which may be followed only while
  // those still exist.
  std::vector<Collision> enters;
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("enter " + c.name);
    enters.push_back(c);
  }
  std::vector<Collision> exits;
  void OnCollisionExit(const Collision& c) override {
    events.push_back("exit " + c.name);
    exits.push_back(c);
  }
  // The "trigger " prefix keeps these apart from solid contacts, since Count compares whole
  // strings.
  void OnTriggerEnter(Collider& c) override { events.push_back("trigger enter " + c.name()); }
  void OnTriggerExit(Collider& c) override { events.push_back("trigger exit " + c.name()); }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
};
