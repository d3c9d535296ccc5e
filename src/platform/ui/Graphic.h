#pragma once
// Things a canvas draws: images and texts. The renderer draws them in
// hierarchy order (children over parents), canvases by sorting order.
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;  // takes pointer input (and blocks what lies below)
};

class Image : public Graphic {
 public:
  TexturePtr sprite;  // none: a plain coloured rectangle
  bool preserveAspect = false;
  float fillAmount = 1.0f;  // 0..1, filled from the left
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

class Text : public Graphic {
 public:
  enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
  std::string text;  // UTF-8
  float fontSize = 32.0f;  // canvas units
  Align alignment = Align::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  Text() { raycastTarget = false; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
};
