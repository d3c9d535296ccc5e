// Sections: set-up | poses | building entries | joints | stepping | contacts | queries
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Broadphase groups: who may touch whom (Unity's rules: static and kinematic bodies do
// not collide with each other; a trigger needs a body on one side).
enum Group : int {
  kDynamic = 1,
  kStatic = 2,
  kKinematic = 4,
  kTriggerBody = 8,    // a trigger on an object with a Rigidbody
  kTriggerStatic = 16  // a trigger on an object without one
};
// PairFilter tests both sides, so a pair needs both masks to agree. Static (2) against kinematic
// (4): the static mask is 1 | 8 = 9, and 4 & 9 is 0, so the pair is refused. -1 has every bit set,
// so a dynamic body accepts all groups.
int MaskOf(int group) {
  switch (group) {
    case kDynamic:
      return -1;
    case kStatic:
      return kDynamic | kTriggerBody;
    case kKinematic:
      return kDynamic | kTriggerBody | kTriggerStatic;
    case kTriggerBody:
      return kDynamic | kStatic | kKinematic;
    default:
      return kDynamic | kKinematic;
  }
}

// A gap up to this size still counts as touching, so a resting pair that hovers just above zero
// does not end and begin again.
constexpr float kTouchDistance = 0.005f;
constexpr float kTeleportDistance = 2.0f;  // units per step: 100 units/s

PhysicsEntry* EntryOf(const btCollisionObject* co) {
  return static_cast<PhysicsEntry*>(co->getUserPointer());
}

// Friction and bounciness of two colliders are averaged (as most engines do) unless
// one of them asks for another rule.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // Runs for each new contact point. The index picks the compound child that was hit, so two
  // colliders on one body can keep different materials; a single shape falls back to its only
  // collider.
  const PhysicsEntry* e0 = EntryOf(w0->getCollisionObject());
  const PhysicsEntry* e1 = EntryOf(w1->getCollisionObject());
  const Collider* c0 = e0 ? e0->ColliderAt(index0) : nullptr;
  const Collider* c1 = e1 ? e1->ColliderAt(index1) : nullptr;
  if (!c0 || !c1) return true;
  cp.m_combinedFriction = Collider::CombineValues(c0->friction(), c0->frictionCombine,
                                                  c1->friction(), c1->frictionCombine);
  cp.m_combinedRestitution = Collider::CombineValues(c0->bounciness(), c0->bounceCombine,
                                                     c1->bounciness(), c1->bounceCombine);
  // No rolling friction, no rolling-friction rows in the solver.
  cp.m_combinedRollingFriction =
      Collider::CombineValues(c0->rollingFriction(), c0->rollingFrictionCombine,
                              c1->rollingFriction(), c1->rollingFrictionCombine);
  return true;
}

// World pose of a Transform, walking the parents once.
void WorldPose(const Transform& t, glm::vec3& pos, glm::quat& rot) {
  pos = t.localPosition();
  rot = t.localRotation();
  // Parent scale moves the position but leaves the rotation alone: local (1, 0, 0) under an
  // unrotated parent at (5, 0, 0) with scale 2 lands at (7, 0, 0).
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    pos = p->localPosition() + p->localRotation() * (p->localScale() * pos);
    rot = p->localRotation() * rot;
  }
}

// Sets a Transform's world pose without inverting matrices (parents of even scale).
void SetWorldPose(Transform& t, const glm::vec3& pos, const glm::quat& rot) {
  Transform* p = t.parent();
  if (!p) {
    t.setLocalPosition(pos);
    t.setLocalRotation(rot);
    return;
  }
  glm::vec3 ps = p->lossyScale();
  // The division below needs one nonzero scale on all axes; otherwise the Transform's own setters
  // do the work. With an unrotated parent at x = 5 and scale 2, world x = 7 becomes local (7 - 5)
  // / 2 = 1.
  if (ps.x != ps.y || ps.y != ps.z || ps.x == 0.0f) {
    t.setPosition(pos);
    t.setRotation(rot);
    return;
  }
  glm::vec3 pp;
  glm::quat pr;
  WorldPose(*p, pp, pr);
  glm::quat inv = glm::inverse(pr);
  t.setLocalPosition((inv * (pos - pp)) / ps.x);
  t.setLocalRotation(inv * rot);
}

int DepthOf(const GameObject* o) {
  int d = 0;
  for (const GameObject* p = o->parent(); p; p = p->parent()) ++d;
  return d;
}

btTransform MakeBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Object ids with the smaller one in a, so a pair has one key whichever way round Bullet reports
// it. The trigger flag lets two objects have a solid contact and a trigger overlap at once.
// Sorting by ids, not addresses, keeps the event order repeatable.
struct PairKey {
  std::uint64_t a, b;
  bool trigger;
  auto operator<=>(const PairKey&) const = default;
};

// What was last known of a touching pair; side a is the object with the smaller id. It is stored
// between steps because an exit has no contact left to read from.
struct PairInfo {
  GameObject* oa = nullptr;
  GameObject* ob = nullptr;
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  Rigidbody* ra = nullptr;
  Rigidbody* rb = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from b toward a
  glm::vec3 relVel{0.0f};              // a minus b
  float impulse = 0.0f;
};

// Holds its own copy of the pair, so the touching map may change before the event is delivered.
struct Event {
  bool enter;
  bool trigger;
  PairInfo info;
};

// Keeps broadphase pairs to the group rules, apart on one object, and off ignored pairs.
struct PairFilter : btOverlapFilterCallback {
  // Points at Impl::ignored and must be set before the first pair is tested.
  std::set<std::pair<std::uint64_t, std::uint64_t>>* ignored = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // A custom filter callback replaces Bullet's own group test, so both directions are checked
    // here.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const PhysicsEntry* e0 = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const PhysicsEntry* e1 = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!e0 || !e1) return true;
    if (e0->object == e1->object) return false;
    // Entries that are not rigid bodies keep group 0, so a shared collision group parts bodies
    // only, not their triggers.
    if (e0->group != 0 && e0->group == e1->group) return false;
    if (ignored->empty()) return true;
    // The set holds object ids in ascending order, so the pair is put in that order before the
    // lookup.
    std::uint64_t a = e0->object->id(), b = e1->object->id();
    if (a > b) std::swap(a, b);
    return !ignored->count({a, b});
  }
};

// Solves each island with the world's passes, or with its own when joints hold it.
struct IslandSolver : btSequentialImpulseConstraintSolver {
  // 0 means that islands with joints use the world's count too.
  int jointIterations = 0;
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                      btDispatcher* dispatcher) override {
    if (numConstraints == 0 || jointIterations <= 0)
      return btSequentialImpulseConstraintSolver::solveGroup(
          bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
          debugDrawer, dispatcher);
    // The settings are shared with the other islands, so the count changes in a copy. With 6 world
    // passes and 12 joint passes, a ragdoll's island takes 12 and a loose pile takes 6.
    btContactSolverInfo own = info;
    own.m_numIterations = jointIterations;
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, own, debugDrawer,
        dispatcher);
  }
};

}  // namespace

// Bullet's default pools hold 4096 contact manifolds and algorithms, megabytes
// touched page by page at start-up; a match uses a few hundred, and any more
// come from the heap as usual.
namespace {
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}
}  // namespace

// The order of members matters: the dispatcher takes the config, and the dynamics world takes
// everything above it by reference. Members are destroyed in reverse, so the entries go before the
// dynamics world, which is why ~PhysicsWorld empties it first.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  IslandSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  btEmptyShape emptyShape;
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;
  std::vector<std::unique_ptr<PhysicsEntry>> entries;  // creation order
  // Not owned. A joint stays listed while it is disabled or lacks a body, until ForgetJoint().
  std::vector<Joint*> joints;
  // The pairs found by the last scan; the next scan is compared with them to find enters and
  // exits.
  std::map<PairKey, PairInfo> touching;
  std::deque<Event> pending;
  bool delivering = false;
  bool stepping = false;

  void AddEntry(std::unique_ptr<PhysicsEntry> e, int group);
  void RemoveEntry(PhysicsEntry* e);
  void DetachJoint(Joint* j);
  void AttachJoint(Joint* j);
  void Deliver(const Event& ev);
  void Flush();
  void ScanContacts();
};

// --- set-up -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  // This callback is one global for all of Bullet, shared by every PhysicsWorld, so
  // CombineMaterials reads only the entries behind the two objects and no world state.
  gContactAddedCallback = &CombineMaterials;
  impl_->filter.ignored = &impl_->ignored;
  impl_->dyn.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->dyn.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Same inputs, same results: no solver randomisation, fixed iteration count.
  impl_->dyn.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Six passes, as common engines default to: ragdolls cost a fifth less than with ten.
  impl_->dyn.getSolverInfo().m_numIterations = 6;
  // One island at a time (not batched): each may take its own passes.
  impl_->dyn.getSolverInfo().m_minimumSolverBatchSize = 1;
  // Static objects sleep (as Bullet's own static bodies do) and keep their boxes until
  // code moves them; only what is awake gets its box recomputed each step.
  impl_->dyn.setForceUpdateAllAabbs(false);
  // The hook captures this, so the destructor has to remove it before anything else goes.
  hook_ = world_.AddFixedStepHook([this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveFixedStepHook(hook_);
  // Joints go before bodies, since a constraint refers to the bodies it ties. Detaching also
  // clears each joint's constraint_, so joints that outlive this world do not point at a deleted
  // constraint.
  for (Joint* j : impl_->joints) impl_->DetachJoint(j);
  while (!impl_->entries.empty()) impl_->RemoveEntry(impl_->entries.back().get());
}

glm::vec3 PhysicsWorld::gravity() const {
  return ToGlm(impl_->dyn.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->dyn.setGravity(ToBt(g));
  for (auto& e : impl_->entries)
    if (btRigidBody* b = e->body(); b && e->dynamic) b->activate(true);
}

int PhysicsWorld::solverIterations() const {
  return impl_->dyn.getSolverInfo().m_numIterations;
}
void PhysicsWorld::setSolverIterations(int n) {
  impl_->dyn.getSolverInfo().m_numIterations = std::clamp(n, 1, 100);
}
int PhysicsWorld::jointSolverIterations() const {
  return impl_->solver.jointIterations;
}
void PhysicsWorld::setJointSolverIterations(int n) {
  // 0 is allowed here, unlike for the world's count: it turns the separate joint count off.
  impl_->solver.jointIterations = std::clamp(n, 0, 100);
}

std::size_t PhysicsWorld::objectCount() const {
  return static_cast<std::size_t>(impl_->dyn.getNumCollisionObjects());
}
std::size_t PhysicsWorld::touchingPairs() const {
  return impl_->touching.size();
}

// --- building entries --------------------------------------------------------

void PhysicsWorld::Impl::AddEntry(std::unique_ptr<PhysicsEntry> e, int group) {
  // Set before the object is added, because adding may run the pair filter at once, and without an
  // entry the filter skips its object, group and ignore rules.
  e->co->setUserPointer(e.get());
  // Added to the flags already there, so the static, kinematic and trigger flags set by Refresh()
  // stay. Without this flag Bullet would not call CombineMaterials.
  e->co->setCollisionFlags(e->co->getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  if (btRigidBody* b = e->body())
    dyn.addRigidBody(b, group, MaskOf(group));
  else
    dyn.addCollisionObject(e->co.get(), group, MaskOf(group));
  // The entry keeps its address when the pointer moves, so the user pointer and rb->entry_ remain
  // valid.
  entries.push_back(std::move(e));
}

void PhysicsWorld::Impl::RemoveEntry(PhysicsEntry* e) {
  if (btRigidBody* b = e->body()) {
    if (e->rigidbody) {
      // The velocities go back to the Rigidbody so that a rebuilt body carries on moving:
      // Refresh() gives them to the new one.
      if (e->dynamic) {
        e->rigidbody->velocity_ = ToGlm(b->getLinearVelocity());
        e->rigidbody->angularVelocity_ = ToGlm(b->getAngularVelocity());
      }
      if (e->rigidbody->entry_ == e) e->rigidbody->entry_ = nullptr;
    }
    dyn.removeRigidBody(b);
  } else {
    dyn.removeCollisionObject(e->co.get());
  }
  // This frees the entry with its shapes and collision object, so it comes after the removal from
  // the Bullet world, and e must not be used afterwards.
  std::erase_if(entries, [e](const std::unique_ptr<PhysicsEntry>& p) { return p.get() == e; });
}

// Rebuilds everything the world holds for one object from its live components: joints off, old
// entries out, new entries in, touching pairs mended, joints on again, events sent. An inactive or
// destroyed object gets no new entries, and its touching pairs end.
void PhysicsWorld::Refresh(GameObject* object) {
  if (!object) return;
  Impl& I = *impl_;
  // Joints hold the old bodies: take them out first.
  std::vector<Joint*> affected;
  for (Joint* j : I.joints) {
    GameObject* other = j->connected_ ? j->connected_->gameObject() : nullptr;
    if (j->gameObject() == object || other == object) {
      I.DetachJoint(j);
      affected.push_back(j);
    }
  }
  // Collected first, because RemoveEntry() erases from the list being walked.
  std::vector<PhysicsEntry*> old;
  for (auto& e : I.entries)
    if (e->object == object) old.push_back(e.get());
  for (PhysicsEntry* e : old) I.RemoveEntry(e);

  std::vector<Collider*> live;
  Rigidbody* rb = nullptr;
  if (object->activeInHierarchy() && !object->isDestroyed()) {
    object->ForEachLiveComponent([&](Component& c) {
      if (auto* col = dynamic_cast<Collider*>(&c); col && col->live()) live.push_back(col);
      // Only the first live Rigidbody counts.
      if (auto* r = dynamic_cast<Rigidbody*>(&c); r && r->live() && !rb) rb = r;
    });
  }

  glm::vec3 pos;
  glm::quat rot;
  WorldPose(object->transform(), pos, rot);
  // Bullet transforms carry no scale, so it goes into the shapes and centre offsets instead.
  const glm::vec3 scale = object->transform().lossyScale();
  const int depth = DepthOf(object);

  std::vector<Collider*> solid;
  for (Collider* c : live) {
    // With a Rigidbody, solid colliders are gathered for its one body below. Triggers and planes
    // get an object of their own in this loop.
    bool plane = dynamic_cast<PlaneCollider*>(c) != nullptr;
    if (!c->isTrigger() && !plane && rb) {
      solid.push_back(c);
      continue;
    }
    if (!c->isTrigger() && plane && rb)
      Log::Warning("PhysicsWorld: the plane on " + object->name() + " stays static");
    // One collision object per static or trigger collider, at the collider's centre.
    auto e = std::make_unique<PhysicsEntry>();
    e->object = object;
    e->kind = c->isTrigger() ? EntryKind::Trigger : EntryKind::Static;
    e->rigidbody = c->isTrigger() ? rb : nullptr;
    e->colliders.push_back(c);
    e->shapes.emplace_back(c->CreateShape(scale));
    // A centre of (0, 1, 0) at scale 2 gives the offset (0, 2, 0); an unrotated object at (3, 0,
    // 0) then has its collision object at (3, 2, 0).
    e->offset = c->center() * scale;
    e->depth = depth;
    e->co = std::make_unique<btCollisionObject>();
    e->co->setCollisionShape(e->shapes.back().get());
    e->co->setFriction(c->friction());
    e->co->setRestitution(c->bounciness());
    e->co->setRollingFriction(c->rollingFriction());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Without contact response a trigger still gets contact points, which ScanContacts() reads,
    // but pushes nothing.
    if (c->isTrigger())
      flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
    e->co->setCollisionFlags(flags);
    // Asleep, a static object is passed over when boxes are recomputed; Step() updates its box by
    // hand when it has moved.
    if (e->kind == EntryKind::Static) e->co->setActivationState(ISLAND_SLEEPING);
    e->co->setWorldTransform(MakeBt(pos + rot * e->offset, rot));
    e->lastPos = pos;
    e->lastRot = rot;
    int group = e->kind == EntryKind::Static ? kStatic : (rb ? kTriggerBody : kTriggerStatic);
    I.AddEntry(std::move(e), group);
  }

  // A dynamic body needs no collider: it still falls and can hold joints. A kinematic one without
  // solid colliders gets no entry, so a joint on it stays detached.
  if (rb && (!solid.empty() || !rb->isKinematic())) {
    auto e = std::make_unique<PhysicsEntry>();
    e->object = object;
    e->kind = EntryKind::Rigid;
    e->rigidbody = rb;
    e->colliders = solid;
    e->depth = depth;
    e->group = rb->collisionGroup();
    e->dynamic = !rb->isKinematic();
    // Centre of mass: the colliders' centres weighted by volume.
    glm::vec3 com(0.0f);
    float total = 0.0f;
    for (Collider* c : solid) {
      // Volumes 1 and 3 with centres at x = 0 and x = 4 give (0 + 12) / 4 = 3. The floor lets a
      // collider without volume count a little and keeps total above zero.
      float w = std::max(c->Volume(), 1e-6f);
      com += w * (c->center() * scale);
      total += w;
    }
    if (total > 0.0f) com /= total;
    e->offset = com;
    // Shared by all bodies without colliders and owned by Impl, so it is not put in e->shapes.
    btCollisionShape* shape = &I.emptyShape;
    if (solid.size() == 1) {
      // One collider needs no compound: the centre of mass is then the collider's own centre,
      // which the entry's offset already covers.
      e->shapes.emplace_back(solid[0]->CreateShape(scale));
      shape = e->shapes.back().get();
    } else if (solid.size() > 1) {
      auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solid.size()));
      // Children are added in the order of e->colliders, so that a child index from Bullet picks
      // the right collider in ColliderAt(). The compound does not own them; e->shapes does.
      for (Collider* c : solid) {
        e->shapes.emplace_back(c->CreateShape(scale));
        btTransform local;
        local.setIdentity();
        // Relative to the centre of mass: with it at x = 3, colliders at x = 0 and x = 4 sit at -3
        // and 1.
        local.setOrigin(ToBt(c->center() * scale - com));
        compound->addChildShape(local, e->shapes.back().get());
      }
      shape = compound.get();
      e->shapes.push_back(std::move(compound));
    }
    btVector3 inertia(0, 0, 0);
    float mass = 0.0f;
    if (e->dynamic) {
      // Bullet treats mass 0 as immovable, so a dynamic body keeps at least a small mass.
      mass = std::max(rb->mass(), 1e-4f);
      // The empty shape has no inertia to offer, so a plain value in proportion to the mass stands
      // in and lets the body turn.
      if (solid.empty())
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
      else
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = MakeBt(pos + rot * com, rot);
    // These come from the first collider only; at a contact CombineMaterials sets the values for
    // the colliders that really touch.
    info.m_friction = solid.empty() ? 0.6f : solid[0]->friction();
    info.m_restitution = solid.empty() ? 0.0f : solid[0]->bounciness();
    info.m_rollingFriction = solid.empty() ? 0.0f : solid[0]->rollingFriction();
    auto body = std::make_unique<btRigidBody>(info);
    btRigidBody* b = body.get();
    e->co = std::move(body);
    if (!e->dynamic) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body stays awake so that its box is recomputed in each step as it moves.
      b->setActivationState(DISABLE_DEACTIVATION);
    } else {
      if (!rb->canSleep()) b->setActivationState(DISABLE_DEACTIVATION);
      std::uint32_t f = rb->constraints();
      // A factor of 0 stops forces and impulses along that axis; a frozen axis gets 0 and a free
      // one 1.
      b->setLinearFactor(btVector3(f & kFreezePositionX ? 0.0f : 1.0f,
                                   f & kFreezePositionY ? 0.0f : 1.0f,
                                   f & kFreezePositionZ ? 0.0f : 1.0f));
      b->setAngularFactor(btVector3(f & kFreezeRotationX ? 0.0f : 1.0f,
                                    f & kFreezeRotationY ? 0.0f : 1.0f,
                                    f & kFreezeRotationZ ? 0.0f : 1.0f));
      // The factors do not remove a velocity that is set directly, so the restored one is
      // multiplied by them. They must therefore be set first.
      b->setLinearVelocity(ToBt(rb->velocity_) * b->getLinearFactor());
      b->setAngularVelocity(ToBt(rb->angularVelocity_) * b->getAngularFactor());
      if (rb->collisionDetectionMode() == CollisionDetectionMode::Continuous && !solid.empty()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        // The thinnest side decides. A box of 1 x 1 x 0.2 has minHalf 0.1, so the sweep starts
        // once a step moves it more than 0.05, with a sphere of radius 0.09 that fits inside the
        // box.
        float minHalf = std::min({half.x(), half.y(), half.z()});
        b->setCcdMotionThreshold(minHalf * 0.5f);
        b->setCcdSweptSphereRadius(minHalf * 0.9f);
      }
    }
    e->lastPos = pos;
    e->lastRot = rot;
    // Set before the joints are attached again below, since AttachJoint() finds the body through
    // it.
    rb->entry_ = e.get();
    PhysicsEntry* raw = e.get();
    I.AddEntry(std::move(e), raw->dynamic ? kDynamic : kKinematic);
    // No gyroscopic term, as in common engines: it costs a 3x3 solve per body and step,
    // and nothing here spins long enough to show it.
    if (raw->dynamic) b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // This must follow AddEntry(): adding a dynamic body gives it the world's gravity. Zero clears
    // that, and the flag keeps later changes of the world's gravity away from it.
    if (raw->dynamic && !rb->useGravity()) {
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b->setGravity(btVector3(0, 0, 0));
    }
  }

  // Pairs that lost the collider they were made of take another of the object's, or end.
  for (auto it = I.touching.begin(); it != I.touching.end();) {
    PairInfo& p = it->second;
    bool ended = false;
    for (int side = 0; side < 2; ++side) {
      GameObject* o = side == 0 ? p.oa : p.ob;
      if (o != object) continue;
      Collider*& c = side == 0 ? p.ca : p.cb;
      Rigidbody*& r = side == 0 ? p.ra : p.rb;
      // The collider is still there, so the pair stays; only the body is renewed, as it may have
      // come or gone. A plane has none.
      if (std::find(live.begin(), live.end(), c) != live.end()) {
        r = dynamic_cast<PlaneCollider*>(c) ? nullptr : rb;
        continue;
      }
      // A substitute must be of the same sort, solid or trigger. The pair then goes on without an
      // exit and a new enter, and the next scan ends it if the two no longer touch.
      Collider* replacement = nullptr;
      for (Collider* l : live)
        if (c && l->isTrigger() == c->isTrigger()) {
          replacement = l;
          break;
        }
      // Ended, the exit still names the collider that went (alive until this call returns).
      if (!replacement) {
        ended = true;
        continue;
      }
      c = replacement;
      r = dynamic_cast<PlaneCollider*>(c) ? nullptr : rb;
    }
    if (ended) {
      // The event copies the pair before the erase destroys it.
      I.pending.push_back(Event{false, it->first.trigger, p});
      it = I.touching.erase(it);
    } else {
      ++it;
    }
  }

  // Takes in more than the joints detached above: one that waited for a body on this object can
  // now be attached. AttachJoint() leaves those that already have a constraint alone.
  for (Joint* j : I.joints)
    if (j->gameObject() == object || (j->connected_ && j->connected_->gameObject() == object) ||
        std::find(affected.begin(), affected.end(), j) != affected.end())
      I.AttachJoint(j);
  I.Flush();
}

// --- joints ------------------------------------------------------------------

void PhysicsWorld::Impl::DetachJoint(Joint* j) {
  // A null constraint_ means the joint is not in the world, so a second detach does nothing. The
  // constraint leaves the world before it is deleted.
  if (!j->constraint_) return;
  dyn.removeConstraint(j->constraint_);
  delete j->constraint_;
  j->constraint_ = nullptr;
}

void PhysicsWorld::Impl::AttachJoint(Joint* j) {
  // Leaves out joints already attached, disabled joints, and those whose connected body was
  // destroyed.
  if (j->constraint_ || !j->live_ || j->connectedLost_) return;
  Rigidbody* self = j->GetComponent<Rigidbody>();
  Rigidbody* other = j->ResolveConnected();
  // While either body is missing the joint just waits; Refresh() tries again when an object's
  // entries are rebuilt.
  if (!self || !self->entry_ || !self->entry_->body()) return;
  if (other && (!other->entry_ || !other->entry_->body())) return;
  if (!j->configured_) j->Configure();
  // Frames relative to each body's centre of mass.
  auto toBody = [](const PhysicsEntry* e, const glm::mat4& inObject) {
    glm::mat4 m = inObject;
    m[3] -= glm::vec4(e->offset, 0.0f);
    return m;
  };
  glm::mat4 inSelf, inOther;
  j->Frames(inSelf, inOther);
  glm::mat4 frameA = toBody(self->entry_, inSelf);
  glm::mat4 frameB = other ? toBody(other->entry_, inOther) : inOther;
  // Tied to the world: Bullet's fixed body sits at the origin, so frame B is in world space.
  btRigidBody& b = other ? *other->entry_->body() : btTypedConstraint::getFixedBody();
  btTypedConstraint* c = j->CreateConstraint(*self->entry_->body(), b, frameA, frameB);
  if (!c) return;
  j->constraint_ = c;
  // Bullet's second argument switches collisions between the linked bodies off, hence the
  // negation.
  dyn.addConstraint(c, !j->enableCollision);
  // A sleeping body would not react to its new constraint.
  self->entry_->body()->activate(true);
  if (other) other->entry_->body()->activate(true);
}

void PhysicsWorld::RefreshJoint(Joint* joint) {
  Impl& I = *impl_;
  // Listed once, however often it is refreshed. The constraint is then made anew, since the frames
  // and limits are read only when it is created. A disabled joint is detached and stays so.
  if (std::find(I.joints.begin(), I.joints.end(), joint) == I.joints.end())
    I.joints.push_back(joint);
  I.DetachJoint(joint);
  I.AttachJoint(joint);
}

void PhysicsWorld::ForgetRigidbody(Rigidbody* body) {
  // Joints tied to it stay loose until given another body (not tied to the world).
  for (Joint* j : impl_->joints)
    if (j->connected_ == body) {
      impl_->DetachJoint(j);
      // A null connected body alone would mean the world, so connectedLost_ marks the difference
      // and AttachJoint() refuses the joint. setConnectedBody() clears the mark.
      j->connected_ = nullptr;
      j->connectedLost_ = true;
    }
}

void PhysicsWorld::ForgetJoint(Joint* joint) {
  impl_->DetachJoint(joint);
  std::erase(impl_->joints, joint);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  // The rule is kept by object, not by collider: it covers all colliders of both objects, triggers
  // included. Null colliders and those without an object are ignored.
  if (!a || !b || !a->gameObject() || !b->gameObject()) return;
  std::uint64_t x = a->gameObject()->id(), y = b->gameObject()->id();
  if (x > y) std::swap(x, y);
  if (ignore)
    impl_->ignored.insert({x, y});
  else
    impl_->ignored.erase({x, y});
  // Existing broadphase pairs are made again under the new rule.
  Refresh(a->gameObject());
}

// --- stepping ----------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  // One step runs in a fixed order: moved Transforms go to Bullet, Bullet steps, awake bodies go
  // back to the Transforms, and then contacts are compared and events sent. Handlers therefore see
  // the new poses.
  if (dt <= 0.0f) return;
  Impl& I = *impl_;
  for (auto& ep : I.entries) {
    PhysicsEntry* e = ep.get();
    glm::vec3 pos;
    glm::quat rot;
    WorldPose(e->object->transform(), pos, rot);
    // An exact comparison works because lastPos and lastRot are read back from the Transform after
    // each write, so only a change from outside counts as a move.
    bool moved = pos != e->lastPos || rot != e->lastRot;
    btRigidBody* b = e->body();
    if (moved) {
      btTransform t = MakeBt(pos + rot * e->offset, rot);
      e->co->setWorldTransform(t);
      // Kinematic bodies sweep there (Bullet derives their velocity and pushes what they
      // meet); a jump further than kTeleportDistance in one step is a teleport, as are all
      // moves of dynamic and static objects.
      if (!b || e->dynamic || glm::distance(pos, e->lastPos) > kTeleportDistance)
        e->co->setInterpolationWorldTransform(t);
      if (b && e->dynamic) b->activate(true);
      if (!e->co->isActive()) I.dyn.updateSingleAabb(e->co.get());  // a static object
      e->lastPos = pos;
      e->lastRot = rot;
    }
    if (b && e->dynamic && b->isActive()) {
      Rigidbody* rb = e->rigidbody;
      // Drag 0.5 at dt 0.02 keeps 0.99 of the velocity. Drag 60 would give -0.2, and the floor of
      // 0 stops the body instead of reversing it.
      float lin = std::max(0.0f, 1.0f - rb->drag * dt);
      float ang = std::max(0.0f, 1.0f - rb->angularDrag * dt);
      btVector3 w = b->getAngularVelocity() * ang;
      float wl = w.length();
      // At a spin of 20 with a limit of 10 the vector is halved, so the axis stays the same.
      if (wl > rb->maxAngularVelocity && wl > 0.0f) w *= rb->maxAngularVelocity / wl;
      b->setLinearVelocity(b->getLinearVelocity() * lin);
      b->setAngularVelocity(w);
    }
    // Taken before the solver changes the velocities; ScanContacts() makes the relative velocity
    // of a contact from it.
    e->preVelocity = b ? ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
  }

  I.stepping = true;
  // With 0 substeps Bullet makes one step of exactly dt and does not interpolate between steps.
  I.dyn.stepSimulation(dt, 0);
  I.stepping = false;
  ++steps_;

  // Parents before children, so that a child's pose is set in its parent's new frame.
  std::vector<PhysicsEntry*> moving;
  // Sleeping bodies have not moved, and kinematic ones follow their Transform, so neither is
  // written back. Only Rigid entries are dynamic, so body() is not null here.
  for (auto& e : I.entries)
    if (e->dynamic && e->body()->isActive()) {
      e->depth = DepthOf(e->object);  // objects may have been re-parented
      moving.push_back(e.get());
    }
  // A stable sort keeps creation order among equal depths, so results stay repeatable.
  std::stable_sort(moving.begin(), moving.end(), [](const PhysicsEntry* a, const PhysicsEntry* b) {
    return a->depth < b->depth;
  });
  for (PhysicsEntry* e : moving) {
    btRigidBody* b = e->body();
    Rigidbody* rb = e->rigidbody;
    btVector3 w = b->getAngularVelocity();
    // Capped again, as contacts and joints may have sped up the spin during the step.
    float wl = w.length();
    if (wl > rb->maxAngularVelocity && wl > 0.0f)
      b->setAngularVelocity(w * (rb->maxAngularVelocity / wl));
    const btTransform& t = b->getWorldTransform();
    glm::quat rot = ToGlm(t.getRotation());
    // Goes from the centre of mass back to the object's origin, the reverse of pos + rot * offset
    // above.
    glm::vec3 pos = ToGlm(t.getOrigin()) - rot * e->offset;
    SetWorldPose(e->object->transform(), pos, rot);
  }
  // Read back instead of kept from above: turning a world pose into a local one rounds, and the
  // difference would look like a move in the next step.
  for (PhysicsEntry* e : moving) WorldPose(e->object->transform(), e->lastPos, e->lastRot);

  I.ScanContacts();
  I.Flush();
}

// --- contacts ----------------------------------------------------------------

void PhysicsWorld::Impl::ScanContacts() {
  // Builds the set of pairs touching now and compares it with the last one. A pair in both sends
  // nothing.
  std::map<PairKey, PairInfo> now;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    PhysicsEntry* ea = EntryOf(m->getBody0());
    PhysicsEntry* eb = EntryOf(m->getBody1());
    if (!ea || !eb || ea->object == eb->object) continue;
    int touchingPoint = -1;
    float impulse = 0.0f;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Predictive (CCD) points only count once the solver pushed on them.
      if (pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0.0f) {
        // The first point that counts names the colliders, the position and the normal; impulses
        // are summed over all that count.
        if (touchingPoint < 0) touchingPoint = k;
        impulse += pt.getAppliedImpulse();
      }
    }
    if (touchingPoint < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(touchingPoint);
    PairInfo info;
    info.oa = ea->object;
    info.ob = eb->object;
    info.ca = ea->ColliderAt(pt.m_index0);
    info.cb = eb->ColliderAt(pt.m_index1);
    info.ra = ea->kind == EntryKind::Static ? nullptr : ea->rigidbody;
    info.rb = eb->kind == EntryKind::Static ? nullptr : eb->rigidbody;
    // The point and normal are those on b's side, and Bullet's normal runs from B toward A, as
    // PairInfo wants.
    info.point = ToGlm(pt.getPositionWorldOnB());
    info.normal = ToGlm(pt.m_normalWorldOnB);
    info.relVel = ea->preVelocity - eb->preVelocity;
    info.impulse = impulse;
    bool trigger = ea->kind == EntryKind::Trigger || eb->kind == EntryKind::Trigger;
    // Side a must be the smaller id. If Bullet gives ids 9 and 4, the sides swap, the normal and
    // relative velocity change sign, and the point comes from A's surface, since A is now side b.
    if (ea->object->id() > eb->object->id()) {
      std::swap(info.oa, info.ob);
      std::swap(info.ca, info.cb);
      std::swap(info.ra, info.rb);
      info.normal = -info.normal;
      info.relVel = -info.relVel;
      info.point = ToGlm(pt.getPositionWorldOnA());
    }
    PairKey key{info.oa->id(), info.ob->id(), trigger};
    auto [it, inserted] = now.emplace(key, info);
    // Two objects may share several manifolds, one for each pair of collision objects. They make
    // one pair: impulses 2 and 3 add up to 5, and the rest stays from the first.
    if (!inserted) it->second.impulse += impulse;
  }
  // Exits are queued before enters, each in key order. An exit carries the contact data of the
  // last scan in which the pair touched.
  for (auto& [key, info] : touching)
    if (!now.count(key)) pending.push_back(Event{false, key.trigger, info});
  for (auto& [key, info] : now)
    if (!touching.count(key)) pending.push_back(Event{true, key.trigger, info});
  touching = std::move(now);
}

void PhysicsWorld::Impl::Deliver(const Event& ev) {
  const PairInfo& p = ev.info;
  // Both objects are told, each from its own side: self receives the event and other is what it
  // touched.
  for (int side = 0; side < 2; ++side) {
    GameObject* self = side == 0 ? p.oa : p.ob;
    GameObject* other = side == 0 ? p.ob : p.oa;
    Collider* otherCol = side == 0 ? p.cb : p.ca;
    Collider* selfCol = side == 0 ? p.ca : p.cb;
    // A destroyed receiver is passed over, but the other side still gets its event.
    if (!self || self->isDestroyed()) continue;
    if (ev.trigger) {
      if (!otherCol) continue;
      self->ForEachLiveComponent([&](Component& c) {
        if (ev.enter)
          c.OnTriggerEnter(*otherCol);
        else
          c.OnTriggerExit(*otherCol);
      });
      continue;
    }
    Collision col;
    col.gameObject = other;
    col.collider = otherCol;
    col.rigidbody = side == 0 ? p.rb : p.ra;
    col.thisCollider = selfCol;
    col.name = other ? other->name() : std::string();
    col.point = p.point;
    // The stored normal points from b toward a, which suits receiver a; for b it is reversed, and
    // so is the relative velocity.
    col.normal = side == 0 ? p.normal : -p.normal;
    col.relativeVelocity = side == 0 ? p.relVel : -p.relVel;
    col.impulse = p.impulse;
    self->ForEachLiveComponent([&](Component& c) {
      if (ev.enter)
        c.OnCollisionEnter(col);
      else
        c.OnCollisionExit(col);
    });
  }
}

void PhysicsWorld::Impl::Flush() {
  // Handlers may change bodies, which queues more events: the outer call delivers them.
  if (delivering) return;
  delivering = true;
  while (!pending.empty()) {
    // The event leaves the queue before it is delivered, as handlers may add more. Those go to the
    // end and are sent by this same loop.
    Event ev = std::move(pending.front());
    pending.pop_front();
    Deliver(ev);
  }
  delivering = false;
}

// --- queries -----------------------------------------------------------------

namespace {
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
  bool hitTriggers;
  int childIndex = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Triggers are known by the no-response flag that Refresh() gives them.
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    // Bullet's default ray group is bit 1, the same as kDynamic, and each mask from MaskOf()
    // contains it, so rays reach all groups.
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet calls this only for hits no farther than the best so far, so the last index kept
    // belongs to the closest hit. For a compound, m_triangleIndex holds the child's index; -1
    // leads ColliderAt() to the first collider.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};
}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) const {
  float len = glm::length(direction);
  // Written as a negation so that a NaN distance is refused too. On any false return, hit is left
  // as it was.
  if (len < 1e-8f || !(maxDistance > 0.0f)) return false;
  glm::vec3 dir = direction / len;
  // An infinite ray has no end point to give Bullet, so it is cut to 1e6 units.
  float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  ClosestHit cb(from, to, hitTriggers);
  impl_->dyn.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const PhysicsEntry* e = EntryOf(cb.m_collisionObject);
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  // The fraction runs along from-to, and dir is unit, so this is in world units whatever the
  // length of direction: 0.25 of a 40 unit ray is 10.
  hit.distance = cb.m_closestHitFraction * dist;
  // Only a body can have several colliders; the other entries hold exactly one, at index 0.
  hit.collider = e ? e->ColliderAt(e->kind == EntryKind::Rigid ? cb.childIndex : 0) : nullptr;
  hit.rigidbody = e && e->kind != EntryKind::Static ? e->rigidbody : nullptr;
  hit.gameObject = e ? e->object : nullptr;
  return true;
}
