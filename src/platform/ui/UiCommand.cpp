/*
 * Polls the keyboard and each listed controller and folds them into one command. Directions count
 * while held and are summed over the devices, whereas submit, cancel and the two scrolls react
 * only to a press that began this frame.
 */
#include "platform/ui/UiCommand.h"

#include <cmath>

#include "platform/input/Input.h"

namespace {
bool AnyPadButtonDown(PadButton b) {
  for (const auto& c : Input::controllers())
    if (Input::GetPadButtonDown(c.instanceId, b)) return true;
  return false;
}
}  // namespace

UiCommand UiCommand::FromDevices() {
  UiCommand cmd;
  glm::vec2 d{0.0f};
  if (Input::GetKey(Key::Left)) d.x -= 1;
  if (Input::GetKey(Key::Right)) d.x += 1;
  if (Input::GetKey(Key::Up)) d.y += 1;
  if (Input::GetKey(Key::Down)) d.y -= 1;
  for (const auto& c : Input::controllers()) {
    auto b = [&](PadButton x) { return c.buttons[static_cast<int>(x)]; };
    if (b(PadButton::DPadLeft)) d.x -= 1;
    if (b(PadButton::DPadRight)) d.x += 1;
    if (b(PadButton::DPadUp)) d.y += 1;
    if (b(PadButton::DPadDown)) d.y -= 1;
    float sx = c.axes[static_cast<int>(PadAxis::LeftX)],
          sy = c.axes[static_cast<int>(PadAxis::LeftY)];
    // A stick counts only past half its travel, and then as a full step: 0.6 adds 1, 0.4 adds
    // nothing.
    if (std::fabs(sx) > 0.5f) d.x += sx > 0 ? 1 : -1;
    if (std::fabs(sy) > 0.5f) d.y += sy > 0 ? -1 : 1;  // stick down is +
  }
  // Devices pushing the same way overshoot, so the left key plus a d-pad left gives -2, cut to -1
  // here. Opposite directions cancel to 0.
  cmd.move = glm::clamp(d, glm::vec2(-1), glm::vec2(1));
  cmd.submit = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) ||
               AnyPadButtonDown(PadButton::A);
  cmd.cancel = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::AppBack) ||
               AnyPadButtonDown(PadButton::B);
  cmd.scrollLeft = Input::GetKeyDown(Key::Q) || AnyPadButtonDown(PadButton::LeftShoulder);
  cmd.scrollRight = Input::GetKeyDown(Key::E) || AnyPadButtonDown(PadButton::RightShoulder);
  cmd.text = Input::inputString();
  return cmd;
}
