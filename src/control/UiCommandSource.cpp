/*
 * Builds the menus' command for one frame from the input service's actions, and turns to the
 * devices themselves when that service is absent or not ready. Once installed, the event system
 * gets a callback that looks the service up again on each call, so no pointer to it is kept
 * between reads.
 */
#include "control/UiCommandSource.h"

#include "control/GameEngineInput.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace UiCommandSource {
UiCommand Read(GameEngineInput& in) {
  // Controllers forced off: the actions read nothing, the devices stand in.
  if (!in.IsReady()) return UiCommand::FromDevices();
  // Read every frame: their bindings are found once.
  static GameEngineInput::Action horizontal{GameEngineInput::kUIHorizontal},
      vertical{GameEngineInput::kMoveVertical}, submit{GameEngineInput::kUISubmit},
      cancel{GameEngineInput::kUICancel}, scrollLeft{GameEngineInput::kUIScrollLeft},
      scrollRight{GameEngineInput::kUIScrollRight};
  UiCommand c;
  // Index -1 names no single player, so a press from whoever holds a controller steers the menu.
  c.move = {in.GetAxis(horizontal, -1), in.GetAxis(vertical, -1)};
  c.submit = in.GetButtonDown(submit, -1);
  c.cancel = in.GetButtonDown(cancel, -1);
  c.scrollLeft = in.GetButtonDown(scrollLeft, -1);
  c.scrollRight = in.GetButtonDown(scrollRight, -1);
  c.text = Input::inputString();
  return c;
}

void Install() {
  EventSystem::SetCommandSource([] {
    GameEngineInput* in = GameEngineInput::Instance();
    return in ? Read(*in) : UiCommand::FromDevices();
  });
}

void Uninstall() {
  EventSystem::SetCommandSource(nullptr);
}
}  // namespace UiCommandSource
