#pragma once
// Code attached to an animator state or sub-machine. Attached to a sub-machine it hears
// OnStateMachineEnter/Exit when the machine is entered or left, and the state calls of
// every state inside it.
#include <string>

class Animator;

struct AnimatorStateInfo {
  const std::string* name = nullptr;     // the state's name
  const std::string* machine = nullptr;  // its sub-machine, "" at the top
  float normalizedTime = 0.0f;           // grows past 1 (loops count up)
  float length = 0.0f;                   // seconds
  float speed = 1.0f;
  bool loop = false;
  bool IsName(const std::string& n) const {
    return (name && *name == n) || (machine && *machine == n);
  }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateMachineEnter(Animator& /*animator*/, const std::string& /*machine*/) {}
  virtual void OnStateMachineExit(Animator& /*animator*/, const std::string& /*machine*/) {}
};
