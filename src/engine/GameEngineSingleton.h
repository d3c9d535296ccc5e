#pragma once
// The one-instance pattern of every application-wide service.
//
//   class GameEngineStorage : public GameEngineSingleton<GameEngineStorage> { ... };
//   GameEngineStorage* s = GameEngineStorage::Instance();  // nullptr while quitting
//
// A service type may declare
//   static constexpr const char* kServiceTemplate = "Name";  // built from that template
//   static constexpr bool kSceneLoadShouldDestroyInstance = true;  // dies with its scene
// Its creation step is Awake (runs before Instance() returns). A service that
// overrides OnDestroy or OnApplicationQuit must call the base version.
#include <string>
#include <string_view>

#include "platform/io/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Templates.h"
#include "platform/scene/World.h"
#include "platform/util/TypeName.h"

template <class T>
class GameEngineSingleton : public Component {
 public:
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
      if (found.size() > 1) {
        Log::Error("Singleton: there are " + std::to_string(found.size()) + " of " + TypeName<T>());
        instance_ = nullptr;
        return nullptr;
      }
      KeepAlive();
      return instance_;
    }
    const std::string& name = TypeName<T>();
    GameObject* obj = world->Find(name);
    if (!obj) obj = world->Find(name + "(Clone)");
    if (!obj) {
      if constexpr (requires { T::kServiceTemplate; }) {
        std::string tmpl = T::kServiceTemplate;
        if (tmpl.empty()) tmpl = name;
        obj = Templates::Instantiate(tmpl);
        if (obj) {
          obj->transform().setPosition(glm::vec3(0.0f));
          obj->transform().setRotation(glm::quat(1, 0, 0, 0));
        }
      }
    }
    if (!obj) obj = world->CreateObject(name);
    T* t = obj->GetComponent<T>();
    // Awake runs inside AddComponent; an Instance() call from there finds this object.
    if (!t) t = obj->AddComponent<T>();
    instance_ = t;
    KeepAlive();
    return instance_;
  }

  static bool Instantiated() { return instance_ != nullptr; }
  static bool quitting() { return quitting_; }
  // Tests start each case with a fresh application.
  static void ResetForTests() {
    instance_ = nullptr;
    quitting_ = false;
  }

  bool IsAwake() const { return awake_; }

  void Awake() override {
    awake_ = true;
    Initialize();
  }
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

  bool awake_ = false;
  static inline T* instance_ = nullptr;
  static inline bool quitting_ = false;
};
