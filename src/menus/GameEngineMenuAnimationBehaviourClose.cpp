/*
 * Passes the start and end of the Closed state to the menu on the animator's object, if there is
 * one.
 */
#include "menus/GameEngineMenuAnimationBehaviourClose.h"

#include "menus/GameEngineMenu.h"
#include "menus/GameEngineMenuAnimation.h"
#include "platform/animation/Animator.h"

void GameEngineMenuAnimationBehaviourClose::OnStateEnter(Animator& animator,
                                                         const AnimatorStateInfo&) {
  if (auto* menu = animator.GetComponent<GameEngineMenu>()) menu->OnMenuClose();
}

void GameEngineMenuAnimationBehaviourClose::OnStateExit(Animator& animator,
                                                        const AnimatorStateInfo&) {
  // A true bool means the menu is on its way back to Open; OnMenuClosed would deactivate it in
  // mid-opening.
  if (animator.GetBool(GameEngineMenuAnimation::kIsOpen)) return;
  if (auto* menu = animator.GetComponent<GameEngineMenu>()) menu->OnMenuClosed();
}
