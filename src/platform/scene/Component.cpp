/*
 * Forwards a component's calls to its object, world and scheduler, and pairs OnEnable with
 * OnDisable as the enabled flag changes. The accessors and scheduling calls go through
 * gameObject_, so they can be used only once the component is attached, not in its constructor.
 */
#include "platform/scene/Component.h"

#include "platform/scene/World.h"

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled && gameObject_) gameObject_->world().MarkStartsDirty();
  // On an inactive object only the flag changes; no callback is sent from here.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || pendingDestroy_) return;
  if (enabled && awoken_ && !enabledCalled_) {
    // Set before the callback: if OnEnable disables the component again, the nested call sees the
    // flag and sends the matching OnDisable.
    enabledCalled_ = true;
    gameObject_->world().Unpark(this);
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::Invoke(std::function<void()> fn, float delay) {
  gameObject_->world().scheduler().Invoke(this, std::move(fn), delay);
}
void Component::InvokeRepeating(std::function<void()> fn, float delay, float repeat) {
  gameObject_->world().scheduler().Invoke(this, std::move(fn), delay, repeat);
}
void Component::InvokeRealtime(std::function<void()> fn, float delay) {
  // The repeat of 0 is spelled out to reach the last argument, which the scaled calls leave at its
  // default.
  gameObject_->world().scheduler().Invoke(this, std::move(fn), delay, 0.0f, false);
}
void Component::CancelInvoke() {
  gameObject_->world().scheduler().CancelInvokes(this);
}
bool Component::IsInvoking() const {
  return gameObject_->world().scheduler().HasInvokes(this);
}
RoutineId Component::StartCoroutine(Routine routine) {
  return gameObject_->world().scheduler().Start(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
  gameObject_->world().scheduler().Stop(id);
}
void Component::StopAllCoroutines() {
  gameObject_->world().scheduler().StopRoutines(this);
}
