#pragma once
// Where input comes from: SDL in the game, a script in tests and tools.
#include <functional>

#include "platform/input/InputState.h"

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Fills this frame's state (starting from the last one) and the app events.
  virtual void Poll(InputState& state, AppEvents& events) = 0;
  // Whether a touch screen is attached (the desktop may have none).
  virtual bool touchDevicePresent() const { return false; }
};

// No input at all.
class NullInput : public InputBackend {
 public:
  void Poll(InputState& state, AppEvents&) override { state.text.clear(); state.wheel = 0; }
};

// Input set by a test: edit `state` directly between frames, or give a script
// that runs at each poll with the frame number.
class ScriptedInput : public InputBackend {
 public:
  InputState state;
  AppEvents pendingEvents;
  bool touchDevice = false;  // what touchDevicePresent() reports
  std::function<void(long long frame, InputState& state, AppEvents& events)> script;

  void Poll(InputState& out, AppEvents& events) override {
    if (script) script(frame_, state, pendingEvents);
    ++frame_;
    out = state;
    events = pendingEvents;
    pendingEvents = {};
    state.text.clear();
    state.wheel = 0;
  }
  bool touchDevicePresent() const override { return touchDevice; }

 private:
  long long frame_ = 0;
};
