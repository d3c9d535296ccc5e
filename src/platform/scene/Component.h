#pragma once
// A behaviour attached to a scene object. The loop calls its steps:
//   Awake      once, when the object is first active (usually at AddComponent)
//   OnEnable / OnDisable  when it becomes active and enabled, or stops being so
//   Start      once, before its first FixedUpdate or Update
//   FixedUpdate each physics step (0.02 s of scaled time)
//   Update     each frame;  LateUpdate after every Update and the routines
//   OnDestroy  when it or its object is destroyed (at the end of the frame)
// Steps run in creation order. Delayed calls and routines it starts stop when it goes.
#include <memory>
#include <string>
#include <string_view>

#include "platform/time/Scheduler.h"

class GameObject;
class Transform;
struct Collision;
class Collider;

class Component {
 public:
  Component() = default;
  // Copies the settings only; the copy belongs to no object yet.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Rank in the world's creation order (renumbered as components go, never reordered).
  std::size_t creationOrder() const { return order_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Delayed calls, in scaled seconds; cancelled when the component goes.
  void Invoke(std::function<void()> fn, float delay);
  void InvokeRepeating(std::function<void()> fn, float delay, float repeat);
  void InvokeRealtime(std::function<void()> fn, float delay);
  void CancelInvoke();
  bool IsInvoking() const;
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Steps.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions of the three per-frame steps only note that a component
  // has none, so the loop stops calling it; never call them from an override.
  virtual void FixedUpdate() { steps_ &= ~kFixedStep; }
  virtual void Update() { steps_ &= ~kUpdateStep; }
  virtual void LateUpdate() { steps_ &= ~kLateStep; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Application events, sent to every component.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // A message sent by name (GameObject::SendMessage, animation events).
  virtual void OnMessage(std::string_view /*message*/) {}
  // Physics contacts, delivered after each physics step.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // A copy for GameObject::Instantiate; nullptr when the component cannot be copied.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered without a matching OnDisable
  bool pendingDestroy_ = false;
  std::size_t order_ = 0;  // slot in the world's creation order
  static constexpr unsigned kFixedStep = 1, kUpdateStep = 2, kLateStep = 4;
  unsigned steps_ = kFixedStep | kUpdateStep | kLateStep;  // steps it may have
  unsigned parked_ = 0;  // step lists it left while inactive or disabled
};

// Base for components that Instantiate copies with their copy constructor.
template <class Derived>
class CloneableComponent : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

#include "platform/scene/GameObject.h"

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !pendingDestroy_;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class F>
void GameObject::ForEachLiveComponent(F&& fn) {
  // Components may be added while delivering; index, do not iterate.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->pendingDestroy_) fn(*c);
  }
}
