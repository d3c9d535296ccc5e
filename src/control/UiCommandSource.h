#pragma once
// The UI's per-frame command, read from the input service's actions so that
// rebinding "UISubmit", "UICancel", "UIHorizontal", "Move Vertical",
// "UIScrollLeft" and "UIScrollRight" reaches the menus. Any player counts.
#include "platform/ui/UiCommand.h"

class GameEngineInput;

namespace UiCommandSource {
UiCommand Read(GameEngineInput& input);
// Makes the event system read its commands from the input service.
void Install();
void Uninstall();
}  // namespace UiCommandSource
