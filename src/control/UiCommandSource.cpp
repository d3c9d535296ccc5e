#include "control/UiCommandSource.h"

#include "control/GameEngineInput.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace UiCommandSource {
UiCommand Read(GameEngineInput& in) {
  // Controllers forced off: the actions read nothing, the devices stand in.
  if (!in.IsReady()) return UiCommand::FromDevices();
  UiCommand c;
  c.move = {in.GetAxis(GameEngineInput::kUIHorizontal, -1),
            in.GetAxis(GameEngineInput::kMoveVertical, -1)};
  c.submit = in.GetButtonDown(GameEngineInput::kUISubmit, -1);
  c.cancel = in.GetButtonDown(GameEngineInput::kUICancel, -1);
  c.scrollLeft = in.GetButtonDown(GameEngineInput::kUIScrollLeft, -1);
  c.scrollRight = in.GetButtonDown(GameEngineInput::kUIScrollRight, -1);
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
