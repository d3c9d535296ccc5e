/*
 * Turns input on the focused frame into page turns, season steps and a submit callback. The pager
 * and callbacks are set from outside, and each is checked before use.
 */
#include "menus/PanelTeamSelectJoystick.h"

#include <cmath>

#include "control/GameEngineInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SnappingPager.h"

bool PanelTeamSelectJoystick::IsSelected() const {
  EventSystem* es = EventSystem::current();
  return es && es->currentSelected() == this;
}

bool PanelTeamSelectJoystick::OnMove(glm::vec2 dir) {
  // Only a mainly sideways move is used: (-0.8, 0.3) turns one page back, while (0.5, 0.5) returns
  // false.
  if (std::fabs(dir.x) <= std::fabs(dir.y) || !pager) return false;
  if (dir.x < 0)
    pager->Previous();
  else
    pager->Next();
  return true;
}

void PanelTeamSelectJoystick::OnSubmit() {
  if (onSubmit) onSubmit();
}

void PanelTeamSelectJoystick::Update() {
  if (!IsSelected() || !IsInteractable() || !onStepSeason) return;
  GameEngineInput* in = GameEngineInput::Instance();
  if (!in) return;
  if (in->GetButtonDown(GameEngineInput::kUIScrollLeft, -1)) onStepSeason(-1);
  if (in->GetButtonDown(GameEngineInput::kUIScrollRight, -1)) onStepSeason(1);
}
