#pragma once
// The one-instance pattern of every application-wide service.
//
//   class GameEngineStorage : public GameEngineSingleton<GameEngineStorage> { ... };
//   GameEngineStorage* s = GameEngineStorage::Instance();  // nullptr while quitting
//
// A service type may declare (compile-time markers, read as traits)
//   static constexpr const char* kServiceTemplate = "Name";  // built from that template ("" = own
//   name) static constexpr bool kSceneLoadShouldDestroyInstance = true;  // dies with its scene
// Its creation step is Initialize(), called from Awake, so it runs before
// Instance() returns. A service that overrides Awake or OnDestroy calls the
// base. OnApplicationQuit marks the type as quitting (no new instance is made
// afterwards); a service with its own quit step may replace it, and then its
// quitting flag stays false.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/io/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/util/TypeName.h"

template <class T>
class GameEngineSingleton : public Component {
 public:
  // The one instance, made on first use; nullptr while quitting, or on the
  // lookup that finds more than one object of the type.
  static T* Instance() {
    if (instance_) return instance_;
    if (quitting_) {
      Log::Warning("GameEngineSingleton: requested Instance while terminating " + TypeName<T>());
      return nullptr;
    }
    World* world = World::current();
    auto found = world->FindObjectsOfType<T>(true);
    if (!found.empty()) {
      instance_ = found.front();
      KeepAlive();
      if (found.size() > 1) {
        // Later lookups keep the first object; this one reports the broken scene.
        Log::Error("Singleton: there are " + std::to_string(found.size()) + " of " + TypeName<T>());
        return nullptr;
      }
      return instance_;
    }
    const std::string& name = TypeName<T>();
    GameObject* obj = world->Find(name);
    if (!obj) obj = world->Find(name + "(Clone)");
    if (!obj) {
      if constexpr (requires { T::kServiceTemplate; }) {
        std::string tmpl = T::kServiceTemplate;
        if (tmpl.empty()) tmpl = name;
        obj = Templates::Instantiate(tmpl);  // a missing template falls through to a new object
        if (obj) {
          obj->transform().setPosition(glm::vec3(0.0f));
          obj->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
      }
    }
    if (!obj) obj = world->CreateObject(name);
    T* t = obj->GetComponent<T>();
    // Awake runs inside AddComponent; an Instance() call from there finds this object.
    if (!t) t = obj->AddComponent<T>();
    if (!instance_) instance_ = t;
    KeepAlive();
    return instance_;
  }

  // Forces creation; the creation step itself is the virtual Initialize below.
  static bool Create() { return Instance() != nullptr; }
  static bool Instantiated() { return instance_ != nullptr; }
  static bool IsAwake() { return instance_ != nullptr; }
  static bool quitting() { return quitting_; }
  // Tests start each case with a fresh application.
  static void ResetForTests() {
    instance_ = nullptr;
    quitting_ = false;
  }

  void Awake() override { Initialize(); }
  void OnDestroy() override {
    if (instance_ == this) instance_ = nullptr;
  }
  void OnApplicationQuit() override { quitting_ = true; }

 protected:
  // The service's own creation step.
  virtual void Initialize() {}

 private:
  static void KeepAlive() {
    if constexpr (requires { T::kSceneLoadShouldDestroyInstance; }) {
      if (T::kSceneLoadShouldDestroyInstance) return;
    }
    GameObject::DontDestroyOnLoad(instance_->gameObject());
  }

  static inline T* instance_ = nullptr;
  static inline bool quitting_ = false;
};
