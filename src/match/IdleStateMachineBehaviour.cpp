/*
 * Picks an idle variant on each entry to the state machine and passes it to the animator as one
 * integer, the held ball taking precedence over the goalkeeper's concentration.
 */
#include "match/IdleStateMachineBehaviour.h"

#include "match/Stick.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Random.h"

void IdleStateMachineBehaviour::OnStateMachineEnter(Animator& animator,
                                                    const std::string& /*machine*/) {
  Stick* stick = animator.GetComponent<Stick>();
  int value;
  if (stick && stick->holdingBall)
    value = 8;
  else if (stick && stick->role() == Game::Role::Goal && stick->IsConcentrated())
    value = 9;
  else
    value = Random::Range(0, numberOfIdleStates);
  animator.SetInteger(parameter, value);
}
