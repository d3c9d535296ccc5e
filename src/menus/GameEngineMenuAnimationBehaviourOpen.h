#pragma once
// On the "Open" state of a menu's animator: entering it starts the menu's
// opening (OnMenuOpen); once the opening has played through, the menu hears
// OnMenuOpened, once per opening however long the state lasts.
#include "platform/animation/StateMachineBehaviour.h"

class GameEngineMenuAnimationBehaviourOpen : public StateMachineBehaviour {
 public:
  bool didOpen = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
};
