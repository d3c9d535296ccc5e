#pragma once
// Picks the idle variant when a figure's animator enters its idle machine:
// 8 while it holds the ball for a throw-in, 9 for a concentrated goalkeeper,
// else a random one.
#include <string>

#include "platform/animation/StateMachineBehaviour.h"

class IdleStateMachineBehaviour : public StateMachineBehaviour {
 public:
  std::string parameter = "IdleAnimation";
  // Variants drawn at random: 0-7; 8 and 9 are kept for the ball and the keeper.
  int numberOfIdleStates = 8;

  void OnStateMachineEnter(Animator& animator, const std::string& machine) override;
};
