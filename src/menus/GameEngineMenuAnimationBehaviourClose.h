#pragma once
// On the "Closed" state of a menu's animator: entering it starts the menu's
// closing (OnMenuClose); leaving it once the closing has played ends it
// (OnMenuClosed). Left because the menu is shown again, it is not closed.
#include "platform/animation/StateMachineBehaviour.h"

class GameEngineMenuAnimationBehaviourClose : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};
