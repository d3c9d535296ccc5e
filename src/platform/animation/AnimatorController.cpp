/*
 * Holds the state graph that an Animator plays: parameters, states grouped in sub-machines,
 * transitions and behaviour factories, with no playing position of its own. The Add and Set
 * methods fill plain lists that refer to one another by name, and the transition methods return
 * the transition so that calls can be chained. BuildLookup then turns the names into indices and
 * works out, per state, which transitions to try and in what order. That order is what decides
 * between several transitions that are due at once.
 */
#include "platform/animation/AnimatorController.h"

#include <limits>

// Tests for non-zero just as WhenBool does; the reset afterwards depends on the parameter having
// been declared with AddTrigger. Conditions on one transition add up, and all must hold.
AnimatorTransition& AnimatorTransition::OnTrigger(std::string trigger) {
  conditions.push_back({std::move(trigger), AnimatorCondition::Mode::If, 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::WhenBool(std::string parameter, bool value) {
  conditions.push_back({std::move(parameter),
                        value ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot,
                        0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::WhenInt(std::string parameter, AnimatorCondition::Mode mode,
                                                int value) {
  conditions.push_back({std::move(parameter), mode, static_cast<float>(value)});
  return *this;
}
AnimatorTransition& AnimatorTransition::WhenFloat(std::string parameter,
                                                  AnimatorCondition::Mode mode, float value) {
  conditions.push_back({std::move(parameter), mode, value});
  return *this;
}
// In passes of the state's clip: 1 is the end of the first pass, 0.5 the middle of it. Conditions,
// if present, must hold as well.
AnimatorTransition& AnimatorTransition::AtExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  duration = seconds < 0.0f ? 0.0f : seconds;
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

void AnimatorController::AddFloat(std::string name, float d) {
  Changed();
  parameters_.push_back({std::move(name), AnimatorParameterType::Float, d});
}
void AnimatorController::AddInt(std::string name, int d) {
  Changed();
  parameters_.push_back({std::move(name), AnimatorParameterType::Int, static_cast<float>(d)});
}
void AnimatorController::AddBool(std::string name, bool d) {
  Changed();
  parameters_.push_back({std::move(name), AnimatorParameterType::Bool, d ? 1.0f : 0.0f});
}
void AnimatorController::AddTrigger(std::string name) {
  Changed();
  parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f});
}

int AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed,
                                 std::string machine) {
  Changed();
  // The first state added sets the default. If it lies in a sub-machine, the machine is named
  // instead, so starting goes through its hooks and entry transitions. This must read name and
  // machine before they are moved below.
  if (default_.empty()) default_ = machine.empty() ? name : machine;
  states_.push_back({std::move(name), std::move(machine), std::move(clip), speed});
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string stateOrMachine) {
  Changed();
  default_ = std::move(stateOrMachine);
}

void AnimatorController::SetMachineDefault(const std::string& machine, std::string state) {
  Changed();
  for (auto& [m, s] : machineDefaults_)
    if (m == machine) {
      s = std::move(state);
      return;
    }
  machineDefaults_.emplace_back(machine, std::move(state));
}

// A default set by hand comes back without a check that the state exists or belongs to the
// machine; the Animator does that. Otherwise it is the machine's first state, or an empty string
// for an unknown machine.
std::string AnimatorController::MachineDefault(std::string_view machine) const {
  for (const auto& [m, s] : machineDefaults_)
    if (m == machine) return s;
  for (const auto& s : states_)
    if (s.machine == machine) return s.name;
  return {};
}

// Conditions and exit time are copied when the lookup is built, so finish the chained calls before
// the controller is played. Target and duration are read from the transition itself when it is
// taken.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to,
                                                      float duration) {
  Changed();
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.duration = duration;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

// An empty from marks a transition as open to any state; BuildLookup goes by that.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, float duration) {
  return AddTransition({}, std::move(to), duration);
}

AnimatorTransition& AnimatorController::AddEntryTransition(std::string machine, std::string to) {
  Changed();
  AnimatorTransition t;
  t.from = std::move(machine);
  t.to = std::move(to);
  t.duration = 0.0f;
  entries_.push_back(std::move(t));
  return entries_.back();
}

// Takes a factory rather than an object because each Animator makes its own instance in
// setController. BuildLookup doesn't read this list, so no Changed() is needed.
void AnimatorController::AddBehaviour(std::string stateOrMachine, BehaviourFactory factory) {
  behaviours_.emplace_back(std::move(stateOrMachine), std::move(factory));
}

// With duplicate names the first one wins, so a later state of that name can't be reached by name.
int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::IsMachine(std::string_view name) const {
  if (name.empty()) return false;
  for (const auto& s : states_)
    if (s.machine == name) return true;
  return false;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(
    std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimatorController::Lookup& AnimatorController::BuildLookup() const {
  // Shared by all controllers, so no two tables have the same serial while the counter doesn't
  // wrap. Counting starts at 1, leaving an Animator's initial 0 to mean that nothing was checked.
  static unsigned serials = 0;
  Lookup& L = lookup_.emplace();
  L.serial = ++serials;
  // Puts all conditions in one flat list and returns the half-open range of this transition's
  // share: with two conditions on the first and one on the second, the ranges are (0, 2) and (2,
  // 3). A misspelt parameter becomes -1, which fails when tested.
  auto add = [&](const AnimatorTransition& t) {
    int first = static_cast<int>(L.conditions.size());
    for (const auto& c : t.conditions)
      L.conditions.push_back({ParameterIndex(c.parameter), c.mode, c.threshold});
    return std::pair<int, int>(first, static_cast<int>(L.conditions.size()));
  };
  for (const auto& t : transitions_) L.ranges.push_back(add(t));
  for (const auto& t : entries_) L.entryRanges.push_back(add(t));
  auto candidate = [&](std::size_t i, float earliest) {
    return Candidate{static_cast<int>(i), L.ranges[i].first, L.ranges[i].second, earliest};
  };
  // Any-state transitions first, then the state's own, then its sub-machine's.
  for (const auto& s : states_) {
    std::vector<Candidate> order;
    // Below any state time, so candidates without an exit time pass the time test at once and can
    // be told apart when timed is filled.
    constexpr float kNow = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
      const auto& t = transitions_[i];
      if (!t.from.empty()) continue;
      // Going to the sub-machine the state is already in counts as going to itself; otherwise such
      // a transition could restart the machine for as long as its conditions hold.
      bool self = t.to == s.name || (!s.machine.empty() && t.to == s.machine);
      // Exit times hold for a state's own transitions, not for those from any state.
      if (!self || t.canTransitionToSelf) order.push_back(candidate(i, kNow));
    }
    auto fromHere = [&](const std::string& from) {
      for (std::size_t i = 0; i < transitions_.size(); ++i) {
        const auto& t = transitions_[i];
        // Without an exit time or a condition it would fire every frame.
        if (t.from == from && (t.hasExitTime || !t.conditions.empty()))
          order.push_back(candidate(i, t.hasExitTime ? t.exitTime : kNow));
      }
    };
    fromHere(s.name);
    if (!s.machine.empty()) fromHere(s.machine);
    std::vector<Candidate> timed;
    // Keeps the order of the full list, so the Animator's shorter repeat search gives the same
    // priority.
    for (const Candidate& c : order)
      if (c.earliest != kNow) timed.push_back(c);
    L.timed.push_back(std::move(timed));
    L.candidates.push_back(std::move(order));
  }
  return L;
}
