#pragma once
// Pictures of the controls for the lesson dialog, drawn by code: a game
// controller with the lesson's buttons lit, or the keyboard's keys as caps.
// Each is painted when first shown and kept for the next time.
#include <string_view>

#include "platform/render/Texture.h"

class LessonPicture {
 public:
  // What a lesson is about: the controls to light up.
  enum class Controls { None, Run, Offense, Defense };
  // The controller pictures, by the connected controller's name.
  enum class Controller { PS, XBOX, XBOXONE, SHIELD, GEN };
  static constexpr int kWidth = 800, kHeight = 500;

  // "XInput" -> XBOX, else "Shield" -> SHIELD, else "Dualshock" or
  // "Playstation" -> PS, else "Xbox One" -> XBOXONE, else GEN (any case).
  static Controller ControllerForName(std::string_view name);
  // The picture's name: "controllerSpritePS", "controllerSpriteXBOX", ...
  static const char* SpriteName(Controller c);
  static TexturePtr ControllerPicture(Controller c, Controls lit);
  // The keys of the lesson as key caps; nullptr for None.
  static TexturePtr KeysPicture(Controls lit);
};
