#pragma once
// The animator controller every menu opens and closes with: parameters
// "IsOpen" and "DidOpen"; an idle state "Hidden" (never opened, or closed);
// "Open" fades the panel in while it rises into place, "Closed" fades it out
// while it sinks a little. Curves drive two animated floats, "alpha" (the
// panel group's opacity) and "slide" (canvas units added to the panel's y).
#include "platform/animation/AnimatorController.h"

class GameEngineMenuAnimation {
 public:
  static constexpr const char* kIsOpen = "IsOpen";
  static constexpr const char* kDidOpen = "DidOpen";
  static constexpr const char* kOpen = "Open";
  static constexpr const char* kClosed = "Closed";
  static constexpr const char* kHidden = "Hidden";
  static constexpr const char* kAlpha = "alpha";
  static constexpr const char* kSlide = "slide";

  static constexpr float kDefaultOpenSeconds = 0.25f;
  static constexpr float kDefaultCloseSeconds = 0.18f;

  // Shared by every menu; rebuilt after SetLengths.
  static AnimatorControllerPtr Controller();
  // The theme's transition lengths, seconds (each at least one frame's worth).
  static void SetLengths(float openSeconds, float closeSeconds);
  static float openSeconds();
  static float closeSeconds();
};
