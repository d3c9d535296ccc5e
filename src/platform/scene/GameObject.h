#pragma once
// A scene object: name, active flag, parent and children, transform, components.
// Objects are created through World (or GameObject::Create) and owned by it;
// Destroy takes effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/ComponentCast.h"
#include "platform/scene/Transform.h"

class Component;
class World;

class GameObject {
 public:
  // Creates an object in the current world.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // First object of that name among all loaded objects, inactive ones included.
  static GameObject* Find(std::string_view name);
  // Deep copy with all components and children; the copy's name gets "(Clone)".
  static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps the object (and its children) when another scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string tag;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // Counts SetParent calls that moved an object, process-wide: code that keeps
  // parent chains knows they still hold while this stays the same.
  static std::uint64_t reparentCount() { return reparentCount_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Moves this object to the front of its parent's children.
  void SetAsFirstSibling();
  // Moves it to the back of them: drawn last, so on top of its siblings.
  void SetAsLastSibling();
  GameObject* root();
  // Direct child of that name, or a path "a/b/c" below this object.
  GameObject* FindChild(std::string_view nameOrPath) const;
  // Any descendant of that name, depth first.
  GameObject* FindDescendant(std::string_view name) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls OnMessage(message) on every component of this object.
  void SendMessage(std::string_view message);
  // The same on this object and all its descendants.
  void BroadcastMessage(std::string_view message);
  // Calls fn on every component not about to be destroyed (added ones included).
  template <class F>
  void ForEachLiveComponent(F&& fn);

  World& world() const { return *world_; }
  bool survivesSceneLoad() const;
  bool isDestroyed() const { return pendingDestroy_; }
  std::uint64_t id() const { return id_; }

 private:
  friend class World;
  GameObject(World& world, std::string name, std::uint64_t id);
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (GameObject* ch : children_) ch->CollectInChildren(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::uint64_t id_;
  Transform transform_{this};
  GameObject* parent_ = nullptr;
  static inline std::uint64_t reparentCount_ = 0;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  bool pendingDestroy_ = false;
};
