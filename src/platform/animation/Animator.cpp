// Sections: set-up and binding | parameters | playing states | advancing | pose
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Skeleton.h"
#include "platform/io/Log.h"
#include "platform/time/Time.h"

namespace {
// The name getters return references, so "no current state" needs a string that outlives the call.
const std::string kEmpty;
constexpr int kEnter = 0, kUpdate = 1, kExit = 2;
}  // namespace

// --- set-up and binding --------------------------------------------------------

Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      updateMode(other.updateMode),
      playCrossFade(other.playCrossFade),
      sendEventMessages(other.sendEventMessages) {
  // Only the set-up is copied: controller and parameter values here, settings in the initialiser
  // list. The playing state, avatar, bound setters, onEvent and behaviours given to AddBehaviour
  // stay with the original. The parameters must come after setController, which resets them to the
  // controller's defaults; writing them directly bypasses SetParam, hence the revision bump.
  if (other.controller_) {
    setController(other.controller_);
    params_ = other.params_;
    ++paramsRevision_;
  }
}

Animator::~Animator() = default;

// Swaps the whole state graph. Behaviours made by the old controller go, those from AddBehaviour
// stay, and so do the setters of BindFloat. Parameters and behaviours must be in place before
// Restart, because entry conditions and enter hooks already use them. Without a game object the
// start is left to Awake.
void Animator::setController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  params_.clear();
  ++paramsRevision_;
  std::erase_if(behaviours_, [](const BoundBehaviour& b) { return b.fromController; });
  bound_ = false;
  // The old index means nothing in the new controller; -1 also keeps EnterTarget from calling exit
  // hooks with it.
  current_ = -1;
  fadeDuration_ = 0.0f;
  havePose_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) params_.push_back(p.defaultValue);
  for (const auto& [target, factory] : controller_->behaviours())
    if (auto b = factory()) behaviours_.push_back(BoundBehaviour{target, std::move(b), true});
  if (gameObject()) Restart();
}

// Only marks the binding as stale; the next SampleAndApply looks the bones up again. The current
// state keeps playing, unlike with Rebind.
void Animator::setAvatar(Skeleton* skeleton) {
  avatar_ = skeleton;
  bound_ = false;
}

void Animator::Rebind() {
  bound_ = false;
  BindBones();
  Restart();
}

// Starts over in the default state without exit hooks, since current_ is cleared first, and
// without a fade, since there is no pose to fade from. Requests still queued belonged to the old
// run and are dropped. If the default state can't be found, current_ stays -1.
void Animator::Restart() {
  if (!controller_) return;
  current_ = -1;
  fadeDuration_ = 0.0f;
  havePose_ = false;
  pending_.clear();
  EnterTarget(controller_->defaultState(), 0.0f, 0.0f);
  RunPending();
}

// Builds the tables that sampling indexes: one slot per distinct bone name over all the clips, one
// entry per float property, and for each state the track numbers of its clip in that same order.
// Doing the name searches here leaves plain index lookups for each frame.
void Animator::BindBones() {
  // Set before the early return, so that a failed bind isn't repeated on each sample;
  // SampleAndApply then stops at its table size check.
  bound_ = true;
  slots_.clear();
  floatNames_.clear();
  floatValues_.clear();
  stateBoneTracks_.clear();
  stateFloatTracks_.clear();
  if (!controller_ || !gameObject()) return;
  Skeleton* sk = avatar_ ? avatar_ : GetComponentInChildren<Skeleton>(true);
  if (sk && !sk->bound()) sk->Bind();
  std::vector<std::string> boneNames;
  for (const auto& s : controller_->states()) {
    if (!s.clip) continue;
    for (const auto& t : s.clip->boneTracks())
      if (std::find(boneNames.begin(), boneNames.end(), t.bone) == boneNames.end())
        boneNames.push_back(t.bone);
    for (const auto& f : s.clip->floatTracks())
      if (std::find(floatNames_.begin(), floatNames_.end(), f.property) == floatNames_.end())
        floatNames_.push_back(f.property);
  }
  // The skeleton is asked first and supplies its stored bind pose. Otherwise this object or a
  // descendant with that name is used, and the local transform it has at this moment becomes its
  // bind pose.
  for (const std::string& name : boneNames) {
    Slot slot;
    int index = sk ? sk->BoneIndex(name) : -1;
    if (index >= 0) {
      slot.bone = sk->bone(index);
      slot.bindPos = sk->bindPosition(index);
      slot.bindRot = sk->bindRotation(index);
    } else {
      GameObject* o =
          gameObject()->name() == name ? gameObject() : gameObject()->FindDescendant(name);
      if (o) {
        slot.bone = &o->transform();
        slot.bindPos = o->transform().localPosition();
        slot.bindRot = o->transform().localRotation();
      }
    }
    if (!slot.bone)
      Log::Warning("Animator: no bone named " + name + " below " + gameObject()->name());
    // Pushed even when no bone was found: slots_, boneNames and the track tables share one index,
    // and a skipped entry would shift all later ones.
    slots_.push_back(slot);
  }
  for (const auto& s : controller_->states()) {
    std::vector<int> bones(slots_.size(), -1), floats(floatNames_.size(), -1);
    if (s.clip) {
      for (std::size_t i = 0; i < boneNames.size(); ++i)
        bones[i] = s.clip->BoneTrackIndex(boneNames[i]);
      for (std::size_t i = 0; i < floatNames_.size(); ++i)
        floats[i] = s.clip->FloatTrackIndex(floatNames_[i]);
    }
    stateBoneTracks_.push_back(std::move(bones));
    stateFloatTracks_.push_back(std::move(floats));
  }
  floatValues_.assign(floatNames_.size(), 0.0f);
  pos_.resize(slots_.size());
  rot_.resize(slots_.size());
  bindPos_.clear();
  bindRot_.clear();
  for (const Slot& slot : slots_) {
    bindPos_.push_back(slot.bindPos);
    bindRot_.push_back(slot.bindRot);
  }
  // pos_ and rot_ no longer hold a sampled pose for these slots, so a cross-fade mustn't start
  // from them until the next sample.
  havePose_ = false;
}

// A controller set while the object was already attached has entered its state by now; the test on
// current_ avoids a second round of enter hooks.
void Animator::Awake() {
  if (controller_ && current_ < 0) Restart();
}

// Puts the first pose on the bones without waiting for an Update, and without advancing time or
// firing events.
void Animator::Start() {
  if (!controller_) return;
  if (current_ < 0) Restart();
  SampleAndApply();
}

void Animator::Update() {
  if (updateMode == UpdateMode::Normal)
    Advance(Time::deltaTime());
  else if (updateMode == UpdateMode::UnscaledTime)
    Advance(Time::unscaledDeltaTime());
}

void Animator::FixedUpdate() {
  if (updateMode == UpdateMode::Fixed) Advance(Time::fixedDeltaTime());
}

// --- parameters ----------------------------------------------------------------

void Animator::SyncParams() {
  // The controller may gain parameters after it was set; they start at their defaults.
  const auto& defs = controller_->parameters();
  for (std::size_t i = params_.size(); i < defs.size(); ++i)
    params_.push_back(defs[i].defaultValue);
}

// Const, so it can't call SyncParams; a parameter added to the controller since the last sync
// reads as its default instead.
float Animator::Param(int i) const {
  if (static_cast<std::size_t>(i) < params_.size()) return params_[i];
  return controller_->parameters()[i].defaultValue;
}

// Syncing first makes sure index i exists in params_. Writing an equal value leaves the revision
// alone, which lets FindTransition keep its short search; any other write to params_ must bump the
// revision too.
void Animator::SetParam(int i, float value) {
  SyncParams();
  if (params_[i] == value) return;
  params_[i] = value;
  ++paramsRevision_;
}

int Animator::ParamIndex(std::string_view name) const {
  return controller_ ? controller_->ParameterIndex(name) : -1;
}

// Triggers, bools, ints and floats share one float array, and these accessors don't check the
// declared type. An unknown name, or no controller, makes a setter do nothing and a getter return
// zero or false. A trigger stays set until a transition that tests it is taken or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
  if (int i = ParamIndex(name); i >= 0) SetParam(i, 1.0f);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParamIndex(name); i >= 0) SetParam(i, 0.0f);
}
bool Animator::GetTrigger(std::string_view name) const {
  int i = ParamIndex(name);
  return i >= 0 && Param(i) != 0.0f;
}
// Stored as a float, so whole numbers are exact up to 16777216; 16777217 would read back as
// 16777216.
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParamIndex(name); i >= 0) SetParam(i, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParamIndex(name);
  return i >= 0 ? static_cast<int>(std::lround(Param(i))) : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParamIndex(name); i >= 0) SetParam(i, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParamIndex(name);
  return i >= 0 && Param(i) != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParamIndex(name); i >= 0) SetParam(i, value);
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParamIndex(name);
  return i >= 0 ? Param(i) : 0.0f;
}

// Before the first sample after a start or a new binding, floatValues_ holds no sampled value, so
// the fallback is returned even for a known property.
float Animator::GetAnimatedFloat(std::string_view property, float fallback) const {
  for (std::size_t i = 0; i < floatNames_.size(); ++i)
    if (floatNames_[i] == property) return havePose_ ? floatValues_[i] : fallback;
  return fallback;
}

// Setters add up: several may listen to one property. They run from SampleAndApply, and just for
// properties that some clip of the controller has a track for.
void Animator::BindFloat(std::string property, std::function<void(float)> setter) {
  floatSetters_[std::move(property)].push_back(std::move(setter));
}

void Animator::AddBehaviour(std::string stateOrMachine,
                            std::unique_ptr<StateMachineBehaviour> behaviour) {
  if (behaviour)
    behaviours_.push_back(BoundBehaviour{std::move(stateOrMachine), std::move(behaviour), false});
}

// --- playing states --------------------------------------------------------------

void Animator::Play(std::string_view stateOrMachine, float normalizedTime) {
  CrossFade(stateOrMachine, playCrossFade, normalizedTime);
}

// While hooks or events run, busy_ is above zero and the request is queued, because changing state
// there would pull current_ away from the code that called them. Otherwise the state is entered
// before this returns, along with changes its hooks ask for.
void Animator::CrossFade(std::string_view stateOrMachine, float seconds, float normalizedTime) {
  if (!controller_) return;
  if (busy_ > 0) {
    pending_.push_back(Request{std::string(stateOrMachine), seconds, normalizedTime});
    return;
  }
  EnterTarget(std::string(stateOrMachine), seconds, normalizedTime);
  RunPending();
}

void Animator::RunPending() {
  // Hooks and events may ask for more state changes; a cycle stops after a few rounds.
  for (int guard = 0; guard < 16 && busy_ == 0 && !pending_.empty(); ++guard) {
    // Taken out of the queue before it is entered, since the hooks EnterTarget calls may push to
    // pending_. When called with busy_ raised, this method leaves the queue to the outer caller.
    Request r = std::move(pending_.front());
    pending_.erase(pending_.begin());
    EnterTarget(r.target, r.duration, r.normalizedTime);
  }
  if (busy_ == 0 && !pending_.empty()) {
    Log::Warning("Animator: state changes on " + DebugName() + " keep asking for more; dropped");
    pending_.clear();
  }
}

// Changes state in a fixed order: exit hooks while the old state is still current, choice of the
// new state, snapshot for the fade, new clock, enter hooks. An unknown target logs a warning and
// changes nothing. A name that is both a state and a sub-machine means the state.
void Animator::EnterTarget(const std::string& target, float duration, float normalizedTime) {
  const auto& states = controller_->states();
  int idx = controller_->StateIndex(target);
  const bool machine = idx < 0 && controller_->IsMachine(target);
  if (idx < 0 && !machine) {
    Log::Warning("Animator: no state named " + target + " on " + DebugName());
    return;
  }
  const std::string& newMachine = machine ? target : states[idx].machine;
  SyncParams();
  // Held until the enter hooks are done, so that a Play inside any of them waits in pending_
  // instead of nesting.
  ++busy_;
  if (current_ >= 0) {
    CallStateHooks(current_, kExit);
    const std::string& oldMachine = states[current_].machine;
    if (!oldMachine.empty() && oldMachine != newMachine) CallMachineHooks(oldMachine, false);
  }
  // Entered through its entry: the machine's behaviours may set what the entry reads.
  if (machine) {
    CallMachineHooks(target, true);
    const auto& entries = controller_->entryTransitions();
    const auto& entryRanges = controller_->lookup().entryRanges;
    // The first entry whose conditions hold wins, provided it leads to a state of this same
    // machine. Its triggers are used up as with an ordinary transition, but its duration and exit
    // time aren't read: the fade is the caller's.
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const AnimatorTransition& t = entries[k];
      if (t.from == target && ConditionsHold(entryRanges[k]) &&
          controller_->StateIndex(t.to) >= 0 &&
          states[controller_->StateIndex(t.to)].machine == target) {
        ConsumeTriggers(entryRanges[k]);
        idx = controller_->StateIndex(t.to);
        break;
      }
    }
    // Falls back to the machine's default, then to its first state. IsMachine was true, so at
    // least one state belongs to it and idx ends up valid.
    if (idx < 0) idx = controller_->StateIndex(controller_->MachineDefault(target));
    if (idx < 0 || states[idx].machine != target)
      for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].machine == target) {
          idx = static_cast<int>(i);
          break;
        }
  }
  // The fade starts from the pose last shown, which may itself be a blend, so interrupting a fade
  // causes no jump. The copy is frozen: the old clip doesn't play on during the fade.
  if (duration > 0.0f && havePose_) {
    fromPos_ = pos_;
    fromRot_ = rot_;
    fromFloats_ = floatValues_;
    fadeDuration_ = duration;
    fadeTime_ = 0.0f;
  } else {
    fadeDuration_ = 0.0f;
  }
  current_ = idx;
  // Normalised time becomes seconds: 0.5 in a 2 s clip gives 1.0.
  stateTime_ = static_cast<double>(normalizedTime) * StateLength(idx);
  // Events fire when strictly later than the cursor; the small step back lets one lying exactly at
  // the start time fire, such as an event at 0.
  eventCursor_ = static_cast<double>(normalizedTime) - 1e-6;
  // Raised before the enter hooks; Advance and FireEvents compare it with a saved copy to notice
  // that the state they were handling has been replaced, even by itself.
  ++serial_;
  CallStateHooks(idx, kEnter);
  --busy_;
}

float Animator::StateLength(int state) const {
  const auto& s = controller_->states()[state];
  float len = s.clip ? s.clip->length() : 0.0f;
  return len > 0.0f ? len : 1.0f;  // a state without a clip counts one-second passes
}

const std::string& Animator::GetCurrentStateName() const {
  return controller_ && current_ >= 0 ? controller_->states()[current_].name : kEmpty;
}

const std::string& Animator::GetCurrentMachineName() const {
  return controller_ && current_ >= 0 ? controller_->states()[current_].machine : kEmpty;
}

bool Animator::IsInState(std::string_view name) const {
  if (!controller_ || current_ < 0) return false;
  const auto& s = controller_->states()[current_];
  return s.name == name || (!s.machine.empty() && s.machine == name);
}

float Animator::normalizedTime() const {
  if (!controller_ || current_ < 0) return 0.0f;
  return static_cast<float>(stateTime_ / StateLength(current_));
}

// There is one layer, so the argument is ignored. The name pointers refer to the controller's own
// strings.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!controller_ || current_ < 0) return info;
  const auto& s = controller_->states()[current_];
  info.name = &s.name;
  info.machine = &s.machine;
  info.normalizedTime = normalizedTime();
  info.length = StateLength(current_);
  info.speed = s.speed;
  info.loop = s.clip && s.clip->loop();
  return info;
}

namespace {
// All conditions must hold, so an empty range is true. A name the controller doesn't know has
// index -1 and makes the test false, whatever the mode.
inline bool Holds(const AnimatorController::Condition* c, const AnimatorController::Condition* end,
                  const std::vector<float>& params) {
  using Mode = AnimatorCondition::Mode;
  for (; c != end; ++c) {
    if (c->parameter < 0 || static_cast<std::size_t>(c->parameter) >= params.size()) return false;
    const float v = params[c->parameter];
    bool ok = false;
    switch (c->mode) {
      case Mode::If:
        ok = v != 0.0f;
        break;
      case Mode::IfNot:
        ok = v == 0.0f;
        break;
      case Mode::Equals:
        ok = v == c->threshold;
        break;
      case Mode::NotEqual:
        ok = v != c->threshold;
        break;
      case Mode::Greater:
        ok = v > c->threshold;
        break;
      case Mode::Less:
        ok = v < c->threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}
}  // namespace

bool Animator::ConditionsHold(std::pair<int, int> range) const {
  const auto* c = controller_->lookup().conditions.data();
  return Holds(c + range.first, c + range.second, params_);
}

// Clears just the triggers this transition tests; other set triggers keep waiting. The declared
// parameter type decides, not the condition's mode, so a bool tested the same way keeps its value.
void Animator::ConsumeTriggers(std::pair<int, int> range) {
  const auto& conditions = controller_->lookup().conditions;
  for (int k = range.first; k < range.second; ++k) {
    int i = conditions[k].parameter;
    if (i >= 0 && controller_->parameters()[i].type == AnimatorParameterType::Trigger)
      SetParam(i, 0.0f);
  }
}

// The first due candidate whose conditions hold wins, so the order set in BuildLookup is the
// priority. Time isn't wrapped: an exit time of 0.9 on a 2 s clip is due from 1.8 s on and stays
// due in later loops.
int Animator::FindTransition() const {
  const double n = stateTime_ / StateLength(current_);
  const auto& L = controller_->lookup();
  const auto* conditions = L.conditions.data();
  // With the same state and parameters as at the last fruitless look, only the
  // transitions that wait for an exit time can have come due.
  const bool same = checkedState_ == current_ && checkedRevision_ == paramsRevision_ &&
                    checkedLookup_ == L.serial;
  for (const AnimatorController::Candidate& c : same ? L.timed[current_] : L.candidates[current_]) {
    if (n < c.earliest) continue;
    if (Holds(conditions + c.first, conditions + c.last, params_)) return c.transition;
  }
  // Remembered only after a search that found nothing. The lookup's serial is part of the key
  // because a rebuilt table, or another controller, may give the same state index other
  // transitions.
  checkedState_ = current_;
  checkedRevision_ = paramsRevision_;
  checkedLookup_ = L.serial;
  return -1;
}

void Animator::CallStateHooks(int state, int which) {
  if (behaviours_.empty()) return;
  const auto& s = controller_->states()[state];
  AnimatorStateInfo info;
  info.name = &s.name;
  info.machine = &s.machine;
  info.normalizedTime = state == current_ ? normalizedTime() : 0.0f;
  info.length = StateLength(state);
  info.speed = s.speed;
  info.loop = s.clip && s.clip->loop();
  // Index: a hook may add behaviours.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    const std::string& target = behaviours_[i].target;
    if (target != s.name && (s.machine.empty() || target != s.machine)) continue;
    // Fetched before the call: if a hook adds a behaviour, the vector may move its elements, but
    // the object behind the pointer stays where it is. A behaviour aimed at a sub-machine gets the
    // hooks of each state in it.
    StateMachineBehaviour* b = behaviours_[i].behaviour.get();
    if (which == kEnter)
      b->OnStateEnter(*this, info);
    else if (which == kUpdate)
      b->OnStateUpdate(*this, info);
    else
      b->OnStateExit(*this, info);
  }
}

void Animator::CallMachineHooks(const std::string& machine, bool enter) {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (behaviours_[i].target != machine) continue;
    if (enter)
      behaviours_[i].behaviour->OnStateMachineEnter(*this, machine);
    else
      behaviours_[i].behaviour->OnStateMachineExit(*this, machine);
  }
}

std::string Animator::DebugName() const {
  return gameObject() ? gameObject()->name() : std::string("?");
}

// --- advancing -------------------------------------------------------------------

void Animator::Advance(float dt) {
  if (!controller_) return;
  if (current_ < 0) Restart();
  if (current_ < 0) return;
  // A negative dt counts as zero, though a negative speed can still run the state backwards. The
  // state's own speed scales only its clock; the fade below uses step without it.
  const float step = std::max(dt, 0.0f) * speed;
  ++busy_;
  const unsigned serial = serial_;
  stateTime_ += static_cast<double>(step) * controller_->states()[current_].speed;
  FireEvents(stateTime_ / StateLength(current_));
  // Skipped if an event handler has already put another state in place, for instance through
  // setController: the update belongs to the state that was advanced.
  if (serial == serial_) CallStateHooks(current_, kUpdate);
  if (fadeDuration_ > 0.0f) fadeTime_ += step;
  --busy_;
  // Changes asked for by events and update hooks go first. If one took place, the serial differs
  // and no transition is looked for in this step.
  RunPending();
  SyncParams();
  if (serial == serial_)
    if (int i = FindTransition(); i >= 0) {
      const AnimatorTransition& t = controller_->transitions()[i];
      // Cleared before EnterTarget, so a trigger set by an exit or enter hook of this very change
      // survives for the next search.
      ConsumeTriggers(controller_->lookup().ranges[i]);
      EnterTarget(t.to, t.duration, 0.0f);
      RunPending();
    }
  // After a transition with a fade, fadeTime_ is 0 here, so this step still shows the old pose and
  // blending begins with the next one.
  SampleAndApply();
}

void Animator::ApplyPose() {
  if (controller_ && current_ >= 0) SampleAndApply();
}

void Animator::FireEvents(double toNorm) {
  const auto& clip = controller_->states()[current_].clip;
  const double from = eventCursor_;
  // Moved on before any handler runs. It doesn't go back, so playing in reverse fires nothing, and
  // neither does replaying a stretch already covered.
  eventCursor_ = std::max(eventCursor_, toNorm);
  if (!clip || clip->events().empty() || toNorm <= from) return;
  const unsigned serial = serial_;
  const long first = std::max(0L, static_cast<long>(std::floor(from)));
  const long last = clip->loop() ? static_cast<long>(std::floor(toNorm)) : 0;
  // Once per pass: a loop fires its events again on every pass.
  for (long k = first; k <= last; ++k)
    for (const auto& ev : clip->events()) {
      // Fires for times after from, up to and including toNorm. In a loop going from 0.9 to 1.3,
      // an event at 0.25 gives 0.25 for pass 0, which is skipped, and 1.25 for pass 1, which
      // fires. A clip that doesn't loop has pass 0 alone.
      double t = static_cast<double>(k) + ev.normalizedTime;
      if (t <= from || t > toNorm) continue;
      if (sendEventMessages && gameObject()) gameObject()->SendMessage(ev.name);
      if (onEvent) onEvent(ev.name);
      if (serial != serial_ || !controller_ || current_ < 0) return;
    }
}

// --- pose --------------------------------------------------------------------------

void Animator::SampleAndApply() {
  if (!controller_ || current_ < 0) return;
  if (!bound_) BindBones();
  // The tables match the states seen at binding. With no binding, or with states added since,
  // indexing by current_ could run past them, so nothing is posed until a new bind, such as by
  // Rebind.
  if (stateBoneTracks_.size() != controller_->states().size()) return;
  const auto& s = controller_->states()[current_];
  const AnimationClip* clip = s.clip.get();
  const float t = clip ? clip->LocalTime(static_cast<float>(stateTime_)) : 0.0f;
  float w = 1.0f;
  if (fadeDuration_ > 0.0f) {
    // The weight of the new state: 0.1 s into a 0.25 s fade gives 0.4. On reaching 1 the duration
    // is zeroed, which ends the transition for IsInTransition.
    w = std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f);
    if (w >= 1.0f) fadeDuration_ = 0.0f;
  }
  const bool blend = w < 1.0f && fromPos_.size() == slots_.size();
  const std::vector<int>& tracks = stateBoneTracks_[current_];
  // The bind pose goes in first because SampleBones writes just the bones the clip has keys for;
  // without this, the previous state's pose would linger in the others.
  std::copy(bindRot_.begin(), bindRot_.end(), rot_.begin());
  std::copy(bindPos_.begin(), bindPos_.end(), pos_.begin());
  if (clip) clip->SampleBones(t, tracks, rot_.data(), pos_.data());
  if (blend)
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      rot_[i] = glm::slerp(fromRot_[i], rot_[i], w);
      pos_[i] = glm::mix(fromPos_[i], pos_[i], w);
    }
  // Both rotation and position are written for each bone found, even if the clip animates one of
  // them, so other code moving these bones is overwritten.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (Transform* b = slots_[i].bone) {
      b->setLocalRotation(rot_[i]);
      b->setLocalPosition(pos_[i]);
    }
  }
  const std::vector<int>& ftracks = stateFloatTracks_[current_];
  const bool blendFloats = w < 1.0f && fromFloats_.size() == floatValues_.size();
  for (std::size_t i = 0; i < floatNames_.size(); ++i) {
    float v = floatValues_[i];  // a clip without the property leaves it where it is
    if (clip && ftracks[i] >= 0) clip->SampleFloat(ftracks[i], t, v);
    // Going from 1 to 0, a weight of 0.25 gives 0.75. The blended value is stored, so a fade that
    // interrupts this one starts from what was last reported.
    if (blendFloats) v = fromFloats_[i] + (v - fromFloats_[i]) * w;
    floatValues_[i] = v;
    if (auto it = floatSetters_.find(floatNames_[i]); it != floatSetters_.end())
      for (auto& setter : it->second) setter(v);
  }
  havePose_ = true;
}
