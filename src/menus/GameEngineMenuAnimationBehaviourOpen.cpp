/*
 * Reports the start and the end of the Open state to the menu, with didOpen as a latch between the
 * two.
 */
#include "menus/GameEngineMenuAnimationBehaviourOpen.h"

#include "menus/GameEngineMenu.h"
#include "menus/GameEngineMenuAnimation.h"
#include "platform/animation/Animator.h"

void GameEngineMenuAnimationBehaviourOpen::OnStateEnter(Animator& animator,
                                                        const AnimatorStateInfo&) {
  if (auto* menu = animator.GetComponent<GameEngineMenu>()) menu->OnMenuOpen();
  // Cleared on entry, as the state is entered again at each reopening.
  didOpen = false;
  animator.SetBool(GameEngineMenuAnimation::kDidOpen, false);
}

void GameEngineMenuAnimationBehaviourOpen::OnStateUpdate(Animator& animator,
                                                         const AnimatorStateInfo& state) {
  // The state lasts beyond its clip, so the time stays at or above 1 and only the latch stops
  // repeated calls.
  if (didOpen || state.normalizedTime < 1.0f) return;
  didOpen = true;
  animator.SetBool(GameEngineMenuAnimation::kDidOpen, true);
  if (auto* menu = animator.GetComponent<GameEngineMenu>()) menu->OnMenuOpened();
}
