/*
 * Keeps a set of scene objects as bones and turns their present poses into skinning matrices. Bind
 * fills parallel arrays, one slot per bone in the same order, and the list of transforms beside
 * them. A copy takes the arrays but not the transforms; Resolve looks those up by path on first
 * use, and a path that leads nowhere leaves a null slot.
 */
#include "platform/animation/Skeleton.h"

#include "platform/io/Log.h"

namespace {
void Collect(GameObject* o, const std::string& prefix, std::vector<GameObject*>& out,
             std::vector<std::string>& paths) {
  for (GameObject* ch : o->children()) {
    if (ch->isDestroyed()) continue;
    std::string path = prefix.empty() ? ch->name() : prefix + "/" + ch->name();
    out.push_back(ch);
    paths.push_back(path);
    Collect(ch, path, out, paths);
  }
}

std::string PathBelow(const GameObject* root, const GameObject* o) {
  std::string path;
  for (const GameObject* p = o; p && p != root; p = p->parent())
    path = path.empty() ? p->name() : p->name() + "/" + path;
  return path;
}

// Leaves out root's own transform, so moving or turning the whole model does not change the
// result. The walk goes upwards, hence each parent multiplies from the left.
glm::mat4 MatrixIn(const GameObject* root, const Transform& t) {
  glm::mat4 m = t.localMatrix();
  for (const Transform* p = t.parent(); p && p->gameObject() != root; p = p->parent())
    m = p->localMatrix() * m;
  return m;
}
}  // namespace

// bones_ and resolved_ keep their defaults: the old pointers lead to the original's objects, not
// the copy's.
Skeleton::Skeleton(const Skeleton& other)
    : CloneableComponent<Skeleton>(other),
      names_(other.names_),
      paths_(other.paths_),
      parents_(other.parents_),
      bindPos_(other.bindPos_),
      bindRot_(other.bindRot_),
      inverseBind_(other.inverseBind_) {}

void Skeleton::Awake() {
  // A copy of a bound skeleton already has names, so it keeps the recorded bind pose instead of
  // taking the pose it was copied in.
  if (!bound()) Bind();
}

void Skeleton::Bind() {
  std::vector<GameObject*> objects;
  std::vector<std::string> paths;
  Collect(gameObject(), "", objects, paths);
  std::vector<std::string> names;
  for (GameObject* o : objects) names.push_back(o->name());
  Bind(names);
}

bool Skeleton::Bind(const std::vector<std::string>& boneNames) {
  // The names are all looked up before a member changes, so a missing bone leaves the earlier
  // binding whole.
  std::vector<GameObject*> objects;
  for (const std::string& n : boneNames) {
    GameObject* o = gameObject()->FindDescendant(n);
    if (!o) {
      Log::Error("Skeleton: no bone named " + n + " below " + gameObject()->name());
      return false;
    }
    objects.push_back(o);
  }
  names_ = boneNames;
  paths_.clear();
  parents_.clear();
  bindPos_.clear();
  bindRot_.clear();
  inverseBind_.clear();
  bones_.clear();
  for (GameObject* o : objects) {
    paths_.push_back(PathBelow(gameObject(), o));
    // Just the direct parent counts: a bone below an unlisted object gets -1 even if another bone
    // sits higher up.
    int parent = -1;
    for (std::size_t j = 0; j < objects.size(); ++j)
      if (objects[j] == o->parent()) parent = static_cast<int>(j);
    parents_.push_back(parent);
    bindPos_.push_back(o->transform().localPosition());
    bindRot_.push_back(o->transform().localRotation());
    inverseBind_.push_back(glm::inverse(MatrixIn(gameObject(), o->transform())));
    bones_.push_back(&o->transform());
  }
  resolved_ = true;
  return true;
}

void Skeleton::Resolve() const {
  if (resolved_ || !gameObject()) return;
  bones_.assign(paths_.size(), nullptr);
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (GameObject* o = gameObject()->FindChild(paths_[i])) bones_[i] = &o->transform();
  resolved_ = true;
}

Transform* Skeleton::bone(int i) const {
  Resolve();
  return i >= 0 && i < static_cast<int>(bones_.size()) ? bones_[i] : nullptr;
}

int Skeleton::BoneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

Transform* Skeleton::FindBone(std::string_view name) const {
  return bone(BoneIndex(name));
}

void Skeleton::ComputeSkinMatrices(std::vector<glm::mat4>& out) const {
  Resolve();
  out.resize(names_.size());
  // Parents come before children, so each bone reuses its parent's matrix.
  std::vector<glm::mat4> model(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (!bones_[i]) {
      out[i] = glm::mat4(1.0f);
      model[i] = glm::inverse(inverseBind_[i]);
      continue;
    }
    // The stored index is not enough: Bind may be given a child's name before its parent's, and a
    // bone may have been moved under another object since. MatrixIn then walks the real hierarchy.
    int p = parents_[i];
    if (p >= 0 && p < static_cast<int>(i) && bones_[p] && bones_[i]->parent() == bones_[p])
      model[i] = model[p] * bones_[i]->localMatrix();
    else
      model[i] = MatrixIn(gameObject(), *bones_[i]);
    out[i] = model[i] * inverseBind_[i];
  }
}

void Skeleton::RestoreBindPose() {
  Resolve();
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i]) {
      // Scale is not recorded, so a changed one stays.
      bones_[i]->setLocalPosition(bindPos_[i]);
      bones_[i]->setLocalRotation(bindRot_[i]);
    }
}
