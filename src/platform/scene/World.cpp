/*
 * Owns the scene objects and drives their components through a frame: starts, fixed steps,
 * updates, late updates, then destruction and scene changes. Register enters a component in the
 * master list and in one list per step; Awaken wakes and enables it, RunStarts starts it, and
 * RunStep calls its step while it is active. Inactive components are parked out of the step lists
 * and merged back once enabled. Destroy only marks; FlushDestroyed later runs the callbacks,
 * unlinks and frees. These lists share order_, the parked bits and componentsVersion_, which must
 * change together with them.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/io/Log.h"

namespace {
World* gCurrent = nullptr;

std::map<std::string, World::SceneBuilder>& Builders() {
  // Built on first use, so scenes can be registered even from static initializers.
  static std::map<std::string, World::SceneBuilder> builders;
  return builders;
}

void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* ch : o->children()) CollectSubtree(ch, out);
}
}  // namespace

World::World() : previous_(gCurrent) {
  gCurrent = this;
}

World::~World() {
  // Marking the roots is enough, since Destroy marks the whole subtree. The flush comes before
  // gCurrent changes, so OnDestroy code that asks for the current world still gets this one.
  for (auto& o : objects_)
    if (!o->parent_) Destroy(o.get());
  FlushDestroyed();
  if (gCurrent == this) gCurrent = previous_;
}

World* World::current() {
  if (!gCurrent) {
    // Tools that never build an Application still get a world to work in.
    static World fallback;
    // The constructor has made the fallback current as well, so later calls take the normal return
    // until someone sets the current world to null.
    return &fallback;
  }
  return gCurrent;
}

void World::SetCurrent(World* world) {
  gCurrent = world;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), nextObjectId_++));
  // The object sits behind a unique_ptr, so this pointer stays valid when objects_ grows.
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) {
    raw->parent_ = parent;
    raw->transform_.parent_ = &parent->transform_;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return raw;
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  struct Copier {
    World& w;
    GameObject* Copy(const GameObject* src, GameObject* dstParent, bool isRoot) {
      GameObject* dst = w.CreateObject(isRoot ? src->name_ + "(Clone)" : src->name_, dstParent);
      dst->tag = src->tag;
      // Built inactive so that no Awake runs before the whole copy exists.
      if (isRoot) {
        dst->activeSelf_ = false;
        dst->activeInHierarchy_ = false;
      } else {
        // The copy keeps the child's own flag, but nothing below an inactive root is active in the
        // hierarchy yet.
        dst->activeSelf_ = src->activeSelf_;
        dst->activeInHierarchy_ = false;
      }
      dst->transform_.setLocalPosition(src->transform_.localPosition());
      dst->transform_.setLocalRotation(src->transform_.localRotation());
      dst->transform_.setLocalScale(src->transform_.localScale());
      for (const auto& c : src->components_) {
        if (c->pendingDestroy_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) {
          Log::Warning("GameObject: a component of " + src->name_ + " cannot be copied");
          continue;
        }
        dst->Attach(std::move(copy));
      }
      for (GameObject* ch : src->children_)
        if (!ch->pendingDestroy_) Copy(ch, dst, false);
      return dst;
    }
  } copier{*this};
  GameObject* root = copier.Copy(original, parent, true);
  // The whole copy exists now, so its components may wake. A copy of an object that is itself
  // switched off stays off.
  root->SetActive(original->activeSelf_);
  return root;
}

void World::Register(Component* c) {
  // order_ is the component's slot in components_ and also the sort key of the step lists.
  // FlushDestroyed clears the slot through it, so it must be set before the push.
  c->order_ = components_.size();
  components_.push_back(c);
  ++componentsVersion_;
  ++componentLive_;
  ++unstarted_;
  pendingStart_.push_back(c);
  startsDirty_ = true;
  // Entered for all three steps at first; RunStep drops it from a list once it finds the matching
  // steps_ bit cleared.
  fixedList_.push_back(c);
  updateList_.push_back(c);
  lateList_.push_back(c);
}

void World::Awaken(GameObject* object) {
  startsDirty_ = true;
  // Goes by index and reads the size again each time, because Awake or OnEnable may add components
  // to this object.
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->pendingDestroy_ || !object->activeInHierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Checked again because Awake may have disabled or destroyed the component or switched its
    // object off. The flag is set before OnEnable, so a nested call cannot enable it twice.
    if (c->enabled_ && !c->enabledCalled_ && object->activeInHierarchy_ && !c->pendingDestroy_) {
      c->enabledCalled_ = true;
      Unpark(c);
      c->OnEnable();
    }
  }
}

void World::NotifyActiveChanged(GameObject* object) {
  if (object->activeInHierarchy_) {
    Awaken(object);
    return;
  }
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    // Only a component that got OnEnable gets OnDisable, which keeps the two calls paired.
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
}

void World::Destroy(GameObject* object) {
  // A second Destroy of the same object does nothing. The object stays in memory until the flush,
  // but Find skips it from now on.
  if (!object || object->pendingDestroy_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) o->pendingDestroy_ = true;
  destroyRequested_ = true;
}

void World::Destroy(Component* component) {
  if (component) component->pendingDestroy_ = true;
  destroyRequested_ = true;
}

GameObject* World::Find(std::string_view name) const {
  // With duplicate names the oldest object wins; inactive objects count too.
  for (const auto& o : objects_)
    if (!o->pendingDestroy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->pendingDestroy_ && o->name_ == name) out.push_back(o.get());
  return out;
}

int World::AddFixedStepHook(std::function<void(float)> hook) {
  fixedHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}

void World::RemoveFixedStepHook(int id) {
  std::erase_if(fixedHooks_, [id](const auto& h) { return h.first == id; });
}

void World::RunStarts() {
  if (unstarted_ == 0) {
    pendingStart_.clear();
    return;
  }
  // Nothing woke, arrived or was enabled since the last pass: nobody new can start.
  if (!startsDirty_) return;
  // Cleared before the loop, so that a Start which creates or enables components requests another
  // pass.
  startsDirty_ = false;
  // Start may create components: they wait for the next pass, as before.
  std::size_t n = pendingStart_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    // A component that is asleep or inactive stays in pendingStart_ and is looked at again once
    // startsDirty_ is set.
    if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      --unstarted_;
      c->Start();
    }
  }
  std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

void World::RunFixedSteps() {
  const double step = clock_.fixedDeltaTime;
  if (step <= 0.0) return;
  fixedAccumulator_ += clock_.deltaTime;
  int steps = 0;
  // With a step of 0.02 and frames of 0.05, the first frame runs two steps and keeps 0.01; the
  // next has 0.06 and runs three. The small tolerance keeps rounding, such as 0.0599999999, from
  // losing that third step.
  while (fixedAccumulator_ + 1e-7 >= step && steps < maxFixedSteps_) {
    // Start must come before the first FixedUpdate. Components created during these steps wait for
    // the pass in RunUpdates.
    if (steps == 0) RunStarts();
    clock_.inFixedStep = true;
    clock_.fixedTime += step;
    RunStep(fixedList_, Component::kFixedStep, &Component::FixedUpdate);
    for (std::size_t i = 0; i < fixedHooks_.size(); ++i)
      fixedHooks_[i].second(static_cast<float>(step));
    clock_.inFixedStep = false;
    fixedAccumulator_ -= step;
    ++steps;
  }
  // A slow frame must not snowball: drop what the step cap left over.
  if (steps == maxFixedSteps_ && fixedAccumulator_ >= step) fixedAccumulator_ = 0.0;
}

void World::RunUpdates() {
  RunStarts();
  RunStep(updateList_, Component::kUpdateStep, &Component::Update);
}

void World::MergeUnparked() {
  std::vector<Component*> back;
  // Emptied by the swap, so components enabled later collect for the next merge.
  back.swap(unparked_);
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  std::sort(back.begin(), back.end(), byOrder);
  std::pair<std::vector<Component*>*, unsigned> lists[] = {{&fixedList_, Component::kFixedStep},
                                                           {&updateList_, Component::kUpdateStep},
                                                           {&lateList_, Component::kLateStep}};
  for (auto [list, bit] : lists) {
    std::vector<Component*> add;
    for (Component* c : back)
      if ((c->parked_ & bit) && !c->pendingDestroy_) {
        // A component enabled, disabled and enabled again can be in back twice. Clearing the bit
        // at its first entry makes the second one fail the test, so no list gets it twice.
        c->parked_ &= ~bit;
        if (c->steps_ & bit) add.push_back(c);
      }
    if (add.empty()) continue;
    // Both runs are in creation order; keep the merged list so.
    std::size_t mid = list->size();
    // Orders 1, 4, 7 joined by 2, 5 become 1, 2, 4, 5, 7. The merge needs both runs sorted, which
    // is why back was sorted above.
    list->insert(list->end(), add.begin(), add.end());
    std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(mid), list->end(),
                       byOrder);
  }
}

void World::RunStep(std::vector<Component*>& list, unsigned bit, void (Component::*step)()) {
  if (!unparked_.empty()) MergeUnparked();
  // Components added during the pass wait for the next one.
  std::size_t n = list.size();
  bool prune = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!(c->steps_ & bit)) {
      prune = true;
      continue;
    }
    // Parked only if OnDisable has run or OnEnable never did. With enabledCalled_ still set, no
    // new OnEnable would come to bring it back, so it is just skipped this time.
    if (!c->isActiveAndEnabled()) {
      // Its OnEnable brings it back (see Unpark).
      if (!c->enabledCalled_) {
        c->parked_ |= bit;
        prune = true;
      }
      continue;
    }
    if (c->started_) (c->*step)();
  }
  // Removal waits until the pass is over, because erasing earlier would shift the indices in use.
  if (prune)
    std::erase_if(list, [bit](Component* c) { return !(c->steps_ & bit) || (c->parked_ & bit); });
}

void World::RunLateUpdates() {
  RunStep(lateList_, Component::kLateStep, &Component::LateUpdate);
}

void World::Broadcast(const std::function<void(Component&)>& fn) {
  // Components added by fn are not reached by this call; inactive ones are.
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && !c->pendingDestroy_) fn(*c);
  }
}

void World::EndFrame() {
  FlushDestroyed();
  if (!pendingScene_.empty()) {
    // The request is taken out before loading, so a LoadScene made by the builder or a listener
    // survives until the next EndFrame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    DoLoadScene(name);
  }
}

void World::FlushDestroyed() {
  if (!destroyRequested_ && !needsCompaction_) return;
  destroyRequested_ = false;
  // OnDestroy may destroy more; repeat until nothing is left to do.
  for (int guard = 0; guard < 64; ++guard) {
    // Collected first, because the callbacks below may add to components_. Nothing in this round
    // is freed until all of them have run.
    std::vector<Component*> doomed;
    for (Component* c : components_)
      if (c && (c->pendingDestroy_ || c->gameObject_->pendingDestroy_)) doomed.push_back(c);
    bool objectsPending = std::any_of(objects_.begin(), objects_.end(),
                                      [](const auto& o) { return o->pendingDestroy_; });
    if (doomed.empty() && !objectsPending) break;
    for (Component* c : doomed) {
      // A component doomed through its object gets its own mark here, which the list clean-up
      // below relies on.
      c->pendingDestroy_ = true;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      if (!c->started_) --unstarted_;
      // The slot is emptied, not erased, so the order_ of the other components still points at the
      // right slot.
      components_[c->order_] = nullptr;
      ++componentsVersion_;
      --componentLive_;
      needsCompaction_ = true;
    }
    // One pass each over the start list and the scheduler, not one per component:
    // a scene load destroys thousands at once.
    if (!doomed.empty()) {
      auto doomedOne = [](Component* c) { return c && c->pendingDestroy_; };
      std::erase_if(pendingStart_, doomedOne);
      std::erase_if(fixedList_, doomedOne);
      std::erase_if(updateList_, doomedOne);
      std::erase_if(lateList_, doomedOne);
      std::erase_if(unparked_, doomedOne);
      scheduler_.CancelAll(doomed);
    }
    // Remove components destroyed on their own, then whole objects.
    for (auto& o : objects_) {
      if (o->pendingDestroy_) continue;
      std::erase_if(o->components_,
                    [](const std::unique_ptr<Component>& c) { return c->pendingDestroy_; });
    }
    std::vector<GameObject*> gone;
    for (auto& o : objects_)
      if (o->pendingDestroy_) gone.push_back(o.get());
    // Only a surviving parent needs its child list corrected.
    for (GameObject* o : gone)
      if (o->parent_ && !o->parent_->pendingDestroy_) std::erase(o->parent_->children_, o);
    std::erase_if(objects_,
                  [](const std::unique_ptr<GameObject>& o) { return o->pendingDestroy_; });
  }
  if (needsCompaction_) {
    std::erase(components_, nullptr);
    // Slots A, null, C become A, C with orders 0 and 1. Relative order is unchanged, so the step
    // lists stay sorted.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->order_ = i;
    needsCompaction_ = false;
    ++componentsVersion_;
  }
}

const std::vector<World::TypeMatch>& World::Matches(std::type_index type,
                                                    void* (*cast)(Component*)) const {
  TypeCache& tc = typeCaches_[type];
  // A new cache entry holds the largest version number, so its first search fills it. Marking for
  // destruction does not raise the version, so callers must skip marked components themselves.
  if (tc.version != componentsVersion_) {
    tc.matches.clear();
    for (Component* c : components_)
      if (c)
        if (void* t = cast(c)) tc.matches.push_back({c, t});
    tc.version = componentsVersion_;
  }
  return tc.matches;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  Builders()[name] = std::move(builder);
}

bool World::IsSceneRegistered(const std::string& name) {
  return Builders().count(name) > 0;
}

bool World::LoadScene(const std::string& name) {
  if (!IsSceneRegistered(name)) {
    Log::Error("SceneManager: no scene named " + name);
    return false;
  }
  // The last valid request before the end of the frame wins; an unknown name leaves an earlier one
  // in place.
  pendingScene_ = name;
  return true;
}

int World::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
  sceneListeners_.emplace_back(nextListenerId_, std::move(fn));
  return nextListenerId_++;
}

void World::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneListeners_, [id](const auto& l) { return l.first == id; });
}

void World::DoLoadScene(const std::string& name) {
  for (auto& o : objects_)
    if (!o->parent_ && !o->dontDestroyOnLoad_) Destroy(o.get());
  // The old scene's callbacks finish before the builder creates anything. The keep flag counts
  // only on roots, since children go with their root.
  FlushDestroyed();
  activeScene_ = name;
  Builders()[name](*this);
  // Looping over a copy lets listeners add or remove entries. One removed meanwhile is still
  // called this time, and one added first hears of the next load.
  auto listeners = sceneListeners_;
  for (auto& [id, fn] : listeners) fn(name);
}
