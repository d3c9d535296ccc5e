#pragma once
// The drawing components of a world that are active and enabled, kept up to
// date as they are enabled, disabled and destroyed, each list in creation
// order: the renderer reads them every frame instead of searching the scene.
// A component destroyed this frame stays listed until the end of the frame;
// readers skip those that are no longer active and enabled.
#include <vector>

#include "platform/scene/World.h"

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;

template <class T>
class DrawList {
 public:
  // Components are added once per OnEnable, so no search for a duplicate.
  void Add(T* c);
  void Remove(T* c);
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

class Drawables : public WorldSubsystem {
 public:
  explicit Drawables(World&) {}
  static Drawables& Of(World& world) { return world.GetSubsystem<Drawables>(); }

  DrawList<Camera> cameras;
  DrawList<Light> lights;
  DrawList<MeshRenderer> meshes;
  DrawList<SpriteRenderer> sprites;
  DrawList<TrailRenderer> trails;
  DrawList<ParticleSystem> particles;
};

template <class T>
void DrawList<T>::Add(T* c) {
  // Usually the newest component: the search from the back ends at once.
  auto at = items_.end();
  while (at != items_.begin() && (*(at - 1))->creationOrder() > c->creationOrder()) --at;
  items_.insert(at, c);
}

template <class T>
void DrawList<T>::Remove(T* c) {
  for (auto it = items_.end(); it != items_.begin();)
    if (*--it == c) {
      items_.erase(it);
      return;
    }
}
