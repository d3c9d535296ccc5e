#pragma once
// Things a canvas draws: images and texts. The renderer draws them in
// hierarchy order (children over parents), canvases by sorting order.
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

struct UiSprite;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Multiplies `color`; a selectable sets it from its state (normal, focused, pressed, disabled).
  glm::vec4 tint{1.0f};
  bool raycastTarget = true;  // takes pointer input (and blocks what lies below)
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  // A sprite of the UI atlas, drawn in the canvas's one batch; none: a plain rectangle.
  const UiSprite* atlasSprite = nullptr;
  // A texture of its own (a picture made by code, a camera's view): a batch of its own.
  TexturePtr sprite;
  Type type = Type::Simple;
  // Sliced: the sprite's borders are this many canvas units per sprite pixel.
  float borderScale = 1.0f;
  bool preserveAspect = false;
  float fillAmount = 1.0f;  // Filled: 0..1, from the left
  // Picks an atlas sprite by name; false (and a plain rectangle) when there is none.
  bool SetSprite(const std::string& name);
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

class Text : public Graphic {
 public:
  enum class Align {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  enum class Face { Text, Display };  // body text, headings
  std::string text;                   // UTF-8; "\n" breaks lines. Callers upper-case.
  float fontSize = 32.0f;             // canvas units
  Face face = Face::Text;
  Align alignment = Align::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.0f;  // times the font's line height
  // Shrinks the size (down to half) until the text fits its rectangle.
  bool bestFit = false;
  float outlineWidth = 0.0f;  // canvas units; 0: none
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec2 shadowOffset{0.0f};  // canvas units, y up; (0, 0): none
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.6f};
  // A caret before this character (code points from 0); -1: none. Input fields set it.
  int caret = -1;
  Text() { raycastTarget = false; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
};
