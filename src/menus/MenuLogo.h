#pragma once
// The game's logo floating over the menus on a slow figure-of-eight path.
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

class MenuLogo : public Component {
 public:
  glm::vec3 orgPos{0.0f};  // resting position, screen pixels
  float scaleFactor = 1.0f;

  // Where the logo is `t` seconds after the scene loaded: position (pixels,
  // y up) and turn about the screen axis (degrees).
  static glm::vec3 PositionAt(glm::vec3 orgPos, float scaleFactor, float t);
  static float TurnAt(float t);

  void Start() override;
  void Update() override;

 private:
  float t_ = 0.0f;
};
