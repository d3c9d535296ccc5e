#pragma once
// What the UI is asked to do in one frame. The input service fills it from
// its named actions (so a rebinding reaches the menus); without one, the
// keyboard, the first controllers' d-pad and sticks and Return / Escape stand in.
#include <string>

#include <glm/glm.hpp>

struct UiCommand {
  glm::vec2 move{0.0f};  // held direction, each axis -1..1, y up
  bool submit = false;   // went down this frame
  bool cancel = false;
  bool scrollLeft = false, scrollRight = false;
  std::string text;  // typed this frame, UTF-8

  // The stand-in reading of raw keys and controllers.
  static UiCommand FromDevices();
};
