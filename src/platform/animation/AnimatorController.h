#pragma once
// The shared description of an animator: parameters, states (each with a clip and a
// speed, optionally inside a named sub-machine), transitions and state behaviours.
// One controller serves many Animators; each Animator keeps its own parameters and state.
//
// A transition fires when all its conditions hold (and, with an exit time, once the
// state's normalised time has reached it); a trigger is used up by the transition it fires.
// Transitions from any state are tried first, then those of the current state, then those
// of its sub-machine. A transition to a sub-machine enters it: its behaviours hear
// OnStateMachineEnter, then the first entry transition whose conditions hold picks the
// state, else the machine's default state.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviour.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
  enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // a state, a sub-machine, or "" for any state
  std::string to;    // a state or a sub-machine
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the state it leaves
  float duration = 0.1f;             // cross-fade, seconds
  bool canTransitionToSelf = false;  // for transitions from any state

  AnimatorTransition& OnTrigger(std::string trigger);
  AnimatorTransition& WhenBool(std::string parameter, bool value);
  AnimatorTransition& WhenInt(std::string parameter, AnimatorCondition::Mode mode, int value);
  AnimatorTransition& WhenFloat(std::string parameter, AnimatorCondition::Mode mode, float value);
  AnimatorTransition& AtExitTime(float normalizedTime = 1.0f);
  AnimatorTransition& Duration(float seconds);
  AnimatorTransition& ToSelf(bool allowed = true);
};

class AnimatorController {
 public:
  using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue;
  };
  struct State {
    std::string name;
    std::string machine;
    AnimationClipPtr clip;  // may be null: the bind pose
    float speed = 1.0f;
  };

  void AddFloat(std::string name, float defaultValue = 0.0f);
  void AddInt(std::string name, int defaultValue = 0);
  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name);

  // The first state added (or the first sub-machine's) is the default until set.
  int AddState(std::string name, AnimationClipPtr clip, float speed = 1.0f,
               std::string machine = {});
  void SetDefaultState(std::string stateOrMachine);
  void SetMachineDefault(const std::string& machine, std::string state);

  AnimatorTransition& AddTransition(std::string from, std::string to, float duration = 0.1f);
  AnimatorTransition& AddAnyStateTransition(std::string to, float duration = 0.1f);
  AnimatorTransition& AddEntryTransition(std::string machine, std::string to);

  // A new behaviour of this kind is made for every Animator using the controller.
  void AddBehaviour(std::string stateOrMachine, BehaviourFactory factory);
  template <class T>
  void AddBehaviour(std::string stateOrMachine) {
    AddBehaviour(std::move(stateOrMachine), [] { return std::make_unique<T>(); });
  }

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  const std::deque<AnimatorTransition>& entryTransitions() const { return entries_; }
  const std::vector<std::pair<std::string, BehaviourFactory>>& behaviours() const {
    return behaviours_;
  }
  const std::string& defaultState() const { return default_; }
  // The machine's default state: set, else its first.
  std::string MachineDefault(std::string_view machine) const;

  int StateIndex(std::string_view name) const;  // -1 when there is none
  bool IsMachine(std::string_view name) const;
  const Parameter* FindParameter(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;  // -1 when there is none

  // What animators step with, so that a step compares no names: per state the
  // transitions to try, in order, with the exit time each waits for; per transition
  // its conditions by parameter index. Built on first use and again after any Add or
  // Set call above; transitions edited through a kept reference after that are not seen.
  struct Condition {
    int parameter;  // index into parameters(), -1 when unknown
    AnimatorCondition::Mode mode;
    float threshold;
  };
  struct Candidate {
    int transition;   // index into transitions()
    int first, last;  // its conditions
    float earliest;   // normalised time it waits for (its exit time), or -infinity
  };
  struct Lookup {
    std::vector<std::vector<Candidate>> candidates;  // per state, in the order tried
    std::vector<std::vector<Candidate>> timed;       // per state: those with an exit time
    // Differs for every table built. No default member initializer: clang then
    // could not construct the nested struct inside the class (optional::emplace).
    unsigned serial;
    // Per transition (then per entry transition) its range [first, last) of conditions.
    std::vector<std::pair<int, int>> ranges, entryRanges;
    std::vector<Condition> conditions;
  };
  const Lookup& lookup() const { return lookup_ ? *lookup_ : BuildLookup(); }

 private:
  const Lookup& BuildLookup() const;
  void Changed() { lookup_.reset(); }
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::deque<AnimatorTransition> transitions_;  // deques: returned references stay valid
  std::deque<AnimatorTransition> entries_;
  std::vector<std::pair<std::string, std::string>> machineDefaults_;
  std::vector<std::pair<std::string, BehaviourFactory>> behaviours_;
  std::string default_;
  mutable std::optional<Lookup> lookup_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;
