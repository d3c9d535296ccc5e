#pragma once
// Where input comes from: SDL in the game, a script in tests and tools.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputState.h"

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Fills this frame's state (starting from the last one) and the app events.
  virtual void Poll(InputState& state, AppEvents& events) = 0;
  // Whether a touch screen is attached (the desktop may have none).
  virtual bool touchDevicePresent() const { return false; }
  // Typed text is wanted (an input field is being edited): the platform's
  // text input and its input method run only then.
  virtual void SetTextInputActive(bool /*active*/) {}
};

// No input at all.
class NullInput : public InputBackend {
 public:
  void Poll(InputState& state, AppEvents&) override {
    state.text.clear();
    state.wheel = 0;
    state.mouseInside = false;
  }
};

// Input set by a test: edit `state` directly between frames, give a script
// that runs at each poll with the frame number, or use the helpers below.
// Frames count from 0 at the first poll.
class ScriptedInput : public InputBackend {
 public:
  InputState state;
  AppEvents pendingEvents;
  bool touchDevice = false;  // what touchDevicePresent() reports
  std::function<void(long long frame, InputState& state, AppEvents& events)> script;

  void Poll(InputState& out, AppEvents& events) override {
    for (auto it = timeline_.begin(); it != timeline_.end() && it->first <= frame_;) {
      auto fn = std::move(it->second);
      it = timeline_.erase(it);
      fn(*this);
    }
    if (script) script(frame_, state, pendingEvents);
    ++frame_;
    out = state;
    events = pendingEvents;
    pendingEvents = {};
    AgeTouches();
    state.text.clear();
    state.wheel = 0;
  }
  bool touchDevicePresent() const override { return touchDevice; }
  long long frame() const { return frame_; }

  // Runs fn at the poll of that frame (at once on the next poll when it has passed).
  void At(long long frame, std::function<void(ScriptedInput&)> fn) {
    timeline_.emplace(frame, std::move(fn));
  }

  // A named action of a controller player, held at that value until changed.
  void SetAction(int player, const std::string& action, float value) {
    if (player < 0 || player > 3) return;
    state.scriptedActions[action][player] = value;
  }
  void Press(int player, const std::string& action) { SetAction(player, action, 1.0f); }
  void Release(int player, const std::string& action) { SetAction(player, action, 0.0f); }

  // Controllers plugged in and out (with their app events).
  int ConnectController(const std::string& name = "Scripted Controller") {
    ControllerState c;
    c.instanceId = nextPad_++;
    c.name = name;
    state.controllers.push_back(c);
    pendingEvents.controllersAdded.push_back(c.instanceId);
    return c.instanceId;
  }
  void DisconnectController(int id) {
    std::erase_if(state.controllers, [id](const ControllerState& c) { return c.instanceId == id; });
    pendingEvents.controllersRemoved.push_back(id);
  }
  ControllerState* Controller(int id) {
    for (auto& c : state.controllers)
      if (c.instanceId == id) return &c;
    return nullptr;
  }
  void SetButton(int id, PadButton b, bool down) {
    if (ControllerState* c = Controller(id)) c->buttons[static_cast<int>(b)] = down;
  }
  void SetAxis(int id, PadAxis a, float v) {
    if (ControllerState* c = Controller(id)) c->axes[static_cast<int>(a)] = v;
  }

  // Touches that age by themselves once delivered: Began and Moved become
  // Stationary, Ended ones go.
  void BeginTouch(long long id, glm::vec2 position) {
    state.touches.push_back({id, TouchPoint::Phase::Began, position});
    aging_.push_back(id);
  }
  void MoveTouch(long long id, glm::vec2 position) {
    for (auto& t : state.touches)
      if (t.id == id) {
        t.position = position;
        t.phase = TouchPoint::Phase::Moved;
      }
  }
  void EndTouch(long long id) {
    for (auto& t : state.touches)
      if (t.id == id) t.phase = TouchPoint::Phase::Ended;
  }

 private:
  void AgeTouches() {
    auto aged = [&](const TouchPoint& t) {
      return std::find(aging_.begin(), aging_.end(), t.id) != aging_.end();
    };
    std::erase_if(state.touches, [&](const TouchPoint& t) {
      if (!aged(t) || t.phase != TouchPoint::Phase::Ended) return false;
      std::erase(aging_, t.id);
      return true;
    });
    for (auto& t : state.touches)
      if (aged(t) && (t.phase == TouchPoint::Phase::Began || t.phase == TouchPoint::Phase::Moved))
        t.phase = TouchPoint::Phase::Stationary;
  }

  long long frame_ = 0;
  int nextPad_ = 1000;
  std::multimap<long long, std::function<void(ScriptedInput&)>> timeline_;
  std::vector<long long> aging_;
};
