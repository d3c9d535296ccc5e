#pragma once
// A text script of input events at given application times, for headless
// runs of the whole game and for reproducing a bug report:
//
//   # comment
//   at 14.5 key tap Return        (key down NAME / key up NAME; SDL key names)
//   at 20 controller add 1        (controller remove 1; a player slot)
//   at 21 button tap a 1          (button down / up; SDL controller names; slot, default 0)
//   at 22 axis leftx -0.8 1       (held until the next axis line)
//   at 23 click 640 360           (window pixels, origin top left)
//   at 24 text "PLAYER ONE"
//   at 30 screenshot shots/menu.png
//   at 90 quit
//
// Times are seconds since the start; a frame is 1/60 s.
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputState.h"

class ScriptedInput;

struct InputScriptEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    KeyTap,
    ControllerAdd,
    ControllerRemove,
    ButtonDown,
    ButtonUp,
    ButtonTap,
    Axis,
    Click,
    Text,
    Screenshot,
    Quit
  };
  double time = 0.0;
  long long frame = 0;  // the frame it acts in
  int line = 0;
  Kind kind = Kind::Quit;
  Key key = Key::Unknown;
  PadButton button = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  int slot = 0;
  float value = 0.0f;
  glm::vec2 position{0.0f};
  std::string text;  // typed text or the screenshot's path
};

namespace InputScript {
// The events in time order, or nullopt with "line N: why" for every bad line.
std::optional<std::vector<InputScriptEvent>> Parse(const std::string& script,
                                                   std::vector<std::string>* errors);
// Puts the input events on the scripted input's timeline (screenshots and
// quit are the runner's: it reads them from the list).
void Schedule(ScriptedInput& input, const std::vector<InputScriptEvent>& events);
// The frame an application time falls in.
long long FrameAt(double seconds);
}  // namespace InputScript
