#pragma once
// Every loaded scene object, the clock, the scheduler and scene loading:
// the state one run of the frame loop works on. One world is current at a
// time (the Application's); static helpers such as GameObject::Find use it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

// An engine subsystem that lives as long as its world (the physics world).
class WorldSubsystem {
 public:
  virtual ~WorldSubsystem() = default;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  static void SetCurrent(World* world);

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> FindAll(std::string_view name) const;
  // Objects in creation order (including inactive ones and those about to go).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const TypeMatch& m : Matches(typeid(T), &CastTo<T>))
      if (!m.component->pendingDestroy_ && (includeInactive || m.component->isActiveAndEnabled()))
        return static_cast<T*>(m.cast);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const TypeMatch& m : Matches(typeid(T), &CastTo<T>))
      if (!m.component->pendingDestroy_ && (includeInactive || m.component->isActiveAndEnabled()))
        out.push_back(static_cast<T*>(m.cast));
    return out;
  }

  // --- Scenes -------------------------------------------------------------
  using SceneBuilder = std::function<void(World&)>;
  // Builders are shared by all worlds (the game registers them once).
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool IsSceneRegistered(const std::string& name);
  // Takes effect at the end of the frame: every object that does not survive
  // is destroyed, the builder runs, and the listeners hear the scene's name.
  bool LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }
  int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
  void RemoveSceneLoadedListener(int id);

  // --- The loop's phases (Application::Step calls them in order) ----------
  // Physics hooks run after every component's FixedUpdate, once per physics step.
  int AddFixedStepHook(std::function<void(float)> hook);
  void RemoveFixedStepHook(int id);
  void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n; }
  void BeginFrame(float realDt) { clock_.BeginFrame(realDt); }
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates();
  void RunScheduler() { scheduler_.Tick(); }
  void RunLateUpdates();
  void EndFrame();  // destruction and pending scene loads
  // Sends an application event to every component.
  void Broadcast(const std::function<void(Component&)>& fn);

  std::size_t componentCount() const { return componentLive_; }

  // The subsystem of type T, made as T(World&) on first use; it goes with the world,
  // after every object has been destroyed.
  template <class T>
  T& GetSubsystem() {
    if (T* t = FindSubsystem<T>()) return *t;
    auto made = std::make_unique<T>(*this);
    T* raw = made.get();
    subsystems_.emplace_back(SubsystemKey<T>(), std::move(made));
    return *raw;
  }
  // The subsystem, or nullptr when none was made (never makes one).
  template <class T>
  T* FindSubsystem() const {
    for (const auto& [key, s] : subsystems_)
      if (key == SubsystemKey<T>()) return static_cast<T*>(s.get());
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void Awaken(GameObject* object);  // Awake and OnEnable for its new components
  void NotifyActiveChanged(GameObject* object);
  void DestroyNow(GameObject* object);
  void FlushDestroyed();
  void DoLoadScene(const std::string& name);

  // The components of one type in creation order, kept until a component is
  // added or removed: a search then costs a walk over those alone, not a
  // dynamic_cast of every component in the world (several per frame).
  struct TypeMatch {
    Component* component;
    void* cast;  // the same component as the type searched for
  };
  template <class T>
  static void* CastTo(Component* c) {
    return ComponentCast<T>(c);
  }
  const std::vector<TypeMatch>& Matches(std::type_index type, void* (*cast)(Component*)) const;
  struct TypeCache {
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<TypeMatch> matches;
  };
  mutable std::unordered_map<std::type_index, TypeCache> typeCaches_;
  std::uint64_t componentsVersion_ = 0;  // grows whenever components_ changes

  Clock clock_;
  Scheduler scheduler_{clock_};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; nullptr once removed
  std::size_t componentLive_ = 0;
  std::size_t unstarted_ = 0;  // registered components whose Start has not run
  // Those components in creation order (possibly with ones started or gone since),
  // so that the start pass does not walk every component each frame.
  std::vector<Component*> pendingStart_;
  // Set when a component may have become ready to start (registered, woken, enabled).
  bool startsDirty_ = false;
  // Per step, the components that may have it, in creation order; one drops out
  // once its base step ran (it has none), and for as long as it is inactive or
  // disabled (parked: a scene holds many inactive parts that must cost nothing).
  std::vector<Component*> fixedList_, updateList_, lateList_;
  // Parked components enabled again; merged back before the next step pass.
  std::vector<Component*> unparked_;
  void RunStep(std::vector<Component*>& list, unsigned bit, void (Component::*step)());
  void MergeUnparked();

 public:
  void MarkStartsDirty() { startsDirty_ = true; }
  // A component got OnEnable: back into the step lists it was parked out of.
  void Unpark(Component* c) {
    if (c->parked_) unparked_.push_back(c);
  }

 private:
  bool destroyRequested_ = false;  // a Destroy since the last flush
  bool needsCompaction_ = false;
  std::uint64_t nextObjectId_ = 1;
  double fixedAccumulator_ = 0.0;
  int maxFixedSteps_ = 8;
  std::vector<std::pair<int, std::function<void(float)>>> fixedHooks_;
  int nextHookId_ = 1;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneListeners_;
  int nextListenerId_ = 1;
  World* previous_ = nullptr;
  template <class T>
  static const void* SubsystemKey() {
    static const char key = 0;
    return &key;
  }
  // Declared last so that it goes first, while the hooks still exist.
  std::vector<std::pair<const void*, std::unique_ptr<WorldSubsystem>>> subsystems_;
};

// Scene loading as game code calls it.
namespace SceneManager {
inline void RegisterScene(const std::string& name, World::SceneBuilder builder) {
  World::RegisterScene(name, std::move(builder));
}
inline bool LoadScene(const std::string& name) {
  return World::current()->LoadScene(name);
}
inline const std::string& activeSceneName() {
  return World::current()->activeSceneName();
}
}  // namespace SceneManager
