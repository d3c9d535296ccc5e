#pragma once
// Picks the idle variant when a figure's animator enters its idle machine:
// 8 while it holds the ball for a throw-in, 9 for a concentrated goalkeeper,
// else a random one.
#include <string>

#include "platform/animation/StateMachineBehaviour.h"

class IdleStateMachineBehaviour : public StateMachineBehaviour {
 public:
  std::string parameter = "IdleAnimation";
  int numberOfIdleStates = 10;

  void OnStateMachineEnter(Animator& animator, const std::string& machine) override;
};
