#pragma once
// What feeds one named action: keys (player 0's keyboard), controller buttons
// and controller axes, each with the sign it gives the action's value. Kept
// in the store as text, e.g. "-key:A +key:D +axis:LeftX -pad:DPadLeft".
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputState.h"

struct InputBinding {
  enum class Source { Key, Button, Axis };
  Source source = Source::Key;
  int code = 0;  // a Key, PadButton or PadAxis
  int sign = 1;  // +1 or -1

  static InputBinding KeyOf(Key k, int sign = 1) {
    return {Source::Key, static_cast<int>(k), sign};
  }
  static InputBinding ButtonOf(PadButton b, int sign = 1) {
    return {Source::Button, static_cast<int>(b), sign};
  }
  static InputBinding AxisOf(PadAxis a, int sign = 1) {
    return {Source::Axis, static_cast<int>(a), sign};
  }

  bool operator==(const InputBinding&) const = default;

  // Value in [-1, 1] (keys and buttons give 0 or sign); pad may be null.
  // Inline: every action of every player reads its bindings each frame.
  float Read(const InputState& state, const ControllerState* pad, bool keyboard) const {
    switch (source) {
      case Source::Key:
        return keyboard && state.key(static_cast<Key>(code)) ? static_cast<float>(sign) : 0.0f;
      case Source::Button:
        return pad && pad->buttons[code] ? static_cast<float>(sign) : 0.0f;
      case Source::Axis:
        return pad ? std::clamp(pad->axes[code] * static_cast<float>(sign), -1.0f, 1.0f) : 0.0f;
    }
    return 0.0f;
  }

  static std::string Format(const std::vector<InputBinding>& list);
  // Nothing when any part of the text is not a binding, or the text is empty.
  static std::optional<std::vector<InputBinding>> Parse(const std::string& text);
};

const char* PadButtonName(PadButton b);
const char* PadAxisName(PadAxis a);
