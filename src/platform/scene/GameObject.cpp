/*
 * Keeps the object tree consistent and passes lifetime work on to the world. Create, Find and
 * Instantiate go through World::current(), so a world has to exist, while later operations use the
 * world the object was made in. A parent link is held in parent_, in the parent's children_ and in
 * the transform's parent_, and SetParent changes the three together. SetActive and SetParent end
 * in UpdateActiveInHierarchy, which carries the effective state down the tree.
 */
#include "platform/scene/GameObject.h"

#include "platform/io/Log.h"
#include "platform/scene/World.h"

GameObject::GameObject(World& world, std::string name, std::uint64_t id)
    : world_(&world), name_(std::move(name)), id_(id) {}

// Defined here because the header only forward declares Component, whose full type is needed to
// destroy components_.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return World::current()->CreateObject(std::move(name), parent);
}
GameObject* GameObject::Find(std::string_view name) {
  return World::current()->Find(name);
}
GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
  return World::current()->Instantiate(original, parent);
}
void GameObject::Destroy(GameObject* object) {
  if (object) object->world().Destroy(object);
}
void GameObject::Destroy(Component* component) {
  if (component && component->gameObject()) component->gameObject()->world().Destroy(component);
}
void GameObject::DontDestroyOnLoad(GameObject* object) {
  // The flag goes on the root, where survivesSceneLoad reads it, so marking a child keeps its
  // whole tree.
  if (object) object->root()->dontDestroyOnLoad_ = true;
}

bool GameObject::survivesSceneLoad() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->dontDestroyOnLoad_;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  // Stored before Register and Awaken, so the component can already be found on its object when it
  // wakes.
  components_.push_back(std::move(c));
  world_->Register(raw);
  if (activeInHierarchy_) world_->Awaken(this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent activeSelf_ changes but the effective state stays false, so the world
  // is not notified.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    world_->NotifyActiveChanged(this);
  }
  for (GameObject* ch : children_) ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetAsFirstSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.insert(parent_->children_.begin(), this);
}

void GameObject::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("GameObject: cannot parent " + name_ + " below its own child");
      return;
    }
  // Read before relinking, since the world values depend on the old parent.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  transform_.parent_ = parent_ ? &parent_->transform_ : nullptr;
  ++reparentCount_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // A world scale of 2 under a parent scaled by 4 becomes a local 0.5; the floor avoids dividing
    // by zero under a parent scaled to 0.
    glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    transform_.setLocalScale(scale / glm::max(ps, glm::vec3(1e-6f)));
  }
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // The first live match is final: if the first "a" has no "b", the path "a/b" fails even when a
    // second "a" has one.
    for (GameObject* ch : cur->children_)
      if (ch->name_ == part && !ch->pendingDestroy_) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  // An empty path never moves cur, so it finds nothing rather than this object.
  return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (GameObject* ch : children_) {
    if (ch->name_ == name && !ch->pendingDestroy_) return ch;
    // Searches a child's whole subtree before its next sibling, even below a child awaiting
    // destruction.
    if (GameObject* g = ch->FindDescendant(name)) return g;
  }
  return nullptr;
}

void GameObject::SendMessage(std::string_view message) {
  // Components may be added while delivering; index, do not iterate.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->pendingDestroy_) c->OnMessage(message);
  }
}

void GameObject::BroadcastMessage(std::string_view message) {
  SendMessage(message);
  // Works on a copy, since a handler that reparents objects would change children_ during the
  // loop.
  std::vector<GameObject*> kids = children_;
  for (GameObject* ch : kids) ch->BroadcastMessage(message);
}
