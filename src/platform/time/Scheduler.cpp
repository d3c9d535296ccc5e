/*
 * Runs delayed calls and coroutine routines against a clock, once per Tick. Invoke and Start
 * append to calls_ and routines_; Tick walks both lists, runs what is due, and Compact then drops
 * finished or cancelled items. Stopping something only marks it, because a callback may stop its
 * own entry or another while Tick is iterating; tickDepth_ puts the removal off until the loops
 * are over.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <unordered_set>

#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace RoutineDetail {
// These three read the current world's clock, so a world must exist before they are called.
double ScaledNow() { return World::current()->clock().time; }
double RealNow() { return World::current()->clock().unscaledTime; }
long long FrameNow() { return World::current()->clock().frameCount; }
}  // namespace RoutineDetail

namespace {
// Frame times are floats; a wait of 0.5 s must not slip a frame on rounding.
constexpr double kEpsilon = 1e-5;
}  // namespace

Scheduler::~Scheduler() = default;

void Scheduler::Invoke(Component* owner, std::function<void()> fn, float delay, float repeat,
                       bool scaled) {
  double now = scaled ? clock_.time : clock_.unscaledTime;
  // A negative delay counts as 0; even then the call waits for a Tick and never runs from here.
  calls_.push_back({owner, std::move(fn), now + std::max(0.0f, delay), repeat, scaled});
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
  // 0 can stand for "not started" because nextId_ begins at 1.
  if (!routine.valid()) return 0;
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  e->ctx = std::make_unique<Routine::Context>();
  e->routine = std::move(routine);
  // The promise holds a raw pointer to the context, which the entry owns and must keep alive.
  e->routine.handle().promise().ctx = e->ctx.get();
  e->ctx->leaf = e->routine.handle();
  Entry* raw = e.get();
  // Stored before the first run, so StopRoutines called from inside the routine finds it. Entries
  // sit behind unique_ptr, so raw stays valid if the vector grows during Resume.
  routines_.push_back(std::move(e));
  Resume(*raw);
  return raw->id;
}

void Scheduler::Resume(Entry& e) {
  // While this is set Compact keeps the entry, so a routine that stops itself is not destroyed in
  // the middle of its own execution.
  e.running = true;
  e.ctx->kind = Routine::WaitKind::None;
  auto leaf = e.ctx->leaf;
  if (leaf && !leaf.done()) leaf.resume();
  e.running = false;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) e->cancelled = true;
  if (tickDepth_ == 0) Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
  // A cancelled entry may still be in the list, so being found is not enough.
  for (const auto& e : routines_)
    if (e->id == id) return !e->cancelled && !e->ctx->done;
  return false;
}

void Scheduler::CancelAll(Component* owner) {
  CancelInvokes(owner);
  StopRoutines(owner);
}

void Scheduler::CancelAll(const std::vector<Component*>& owners) {
  if (calls_.empty() && routines_.empty()) return;
  std::unordered_set<const Component*> set(owners.begin(), owners.end());
  for (auto& c : calls_)
    if (set.count(c.owner)) c.cancelled = true;
  for (auto& e : routines_)
    if (set.count(e->owner)) e->cancelled = true;
  if (tickDepth_ == 0) Compact();
}

void Scheduler::CancelInvokes(Component* owner) {
  for (auto& c : calls_)
    if (c.owner == owner) c.cancelled = true;
  if (tickDepth_ == 0) Compact();
}

void Scheduler::StopRoutines(Component* owner) {
  for (auto& e : routines_)
    if (e->owner == owner) e->cancelled = true;
  if (tickDepth_ == 0) Compact();
}

bool Scheduler::HasInvokes(const Component* owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == owner && !c.cancelled; });
}

bool Scheduler::Due(const Entry& e) const {
  const auto& c = *e.ctx;
  switch (c.kind) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Frames: return clock_.frameCount > c.frame;
    case Routine::WaitKind::ScaledTime: return clock_.time + kEpsilon >= c.until;
    case Routine::WaitKind::RealTime: return clock_.unscaledTime + kEpsilon >= c.until;
    case Routine::WaitKind::Condition:
      // The frame test comes first, so the condition is not evaluated in frame c.frame itself; an
      // empty condition counts as met.
      return clock_.frameCount > c.frame && (!c.condition || c.condition());
  }
  return true;
}

void Scheduler::Tick() {
  ++tickDepth_;
  // Calls and routines added while ticking wait for the next frame.
  std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    Call& c = calls_[i];
    if (c.cancelled) continue;
    double now = c.scaled ? clock_.time : clock_.unscaledTime;
    if (now + kEpsilon < c.due) continue;
    std::function<void()> fn = c.fn;  // the call may add calls and move the vector
    // The next due time steps from the old one, not from now, so lateness does not add up: due 1.0
    // with repeat 0.5, run at 1.2, is next due at 1.5. A one-shot is marked before it runs, so
    // HasInvokes inside fn no longer counts it.
    if (calls_[i].repeat > 0.0f)
      calls_[i].due += calls_[i].repeat;
    else
      calls_[i].cancelled = true;
    fn();
  }
  std::size_t routineCount = routines_.size();
  for (std::size_t i = 0; i < routineCount; ++i) {
    Entry* e = routines_[i].get();
    if (e->cancelled || e->ctx->done) continue;
    if (Due(*e)) Resume(*e);
  }
  --tickDepth_;
  Compact();
}

void Scheduler::Compact() {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
               calls_.end());
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::unique_ptr<Entry>& e) {
                                   return !e->running && (e->cancelled || e->ctx->done);
                                 }),
                  routines_.end());
}
