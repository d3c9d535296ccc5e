#pragma once
// The input facade: what is held now and what changed since the last frame.
#include <vector>

#include "platform/input/InputState.h"

class InputSystem {
 public:
  void BeginFrame(const InputState& now) {
    previous_ = current_;
    current_ = now;
  }
  const InputState& current() const { return current_; }
  const InputState& previous() const { return previous_; }

 private:
  InputState current_;
  InputState previous_;
};

namespace Input {
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool anyKey();
bool anyKeyDown();
glm::vec2 mousePosition();
// False while the pointer is outside the window (or there is none).
bool mouseInside();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
float mouseWheel();
const std::vector<TouchPoint>& touches();
int touchCount();
const std::vector<ControllerState>& controllers();
const ControllerState* controller(int instanceId);
bool GetPadButtonDown(int instanceId, PadButton button);
const std::string& inputString();
// Asks the platform for typed text (true while an input field is edited).
void SetTextInputActive(bool active);
}  // namespace Input
