#pragma once
// Fonts for UI texts: a display face for headings and a text face, each at a
// few pixel sizes. The glyphs live in the UI atlas. The windowed game installs
// the SDL_ttf fonts (ui/sdl); without them texts are not drawn.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

struct UiGlyph {
  glm::vec2 uv0{0.0f}, uv1{0.0f};  // top-left and bottom-right in the atlas
  glm::vec2 size{0.0f};            // pixels
  glm::vec2 offset{0.0f};          // from the pen on the baseline to the top-left corner, y down
  float advance = 0.0f;
  bool ink = false;  // false for blanks: nothing to draw
};

class UiFont {
 public:
  virtual ~UiFont() = default;
  virtual int pixelSize() const = 0;
  // nullptr when the face cannot show the character and has no replacement.
  virtual const UiGlyph* Glyph(char32_t codepoint) = 0;
  virtual float Kerning(char32_t /*left*/, char32_t /*right*/) { return 0.0f; }
  virtual float ascent() const = 0;
  virtual float lineHeight() const = 0;
};

namespace UiFonts {
// Makes a font of a face at a pixel size; nullptr when it cannot.
using Provider = std::function<std::unique_ptr<UiFont>(Text::Face face, bool bold, int pixelSize)>;
void SetProvider(Provider provider);
bool HasProvider();
// The font to draw `pixelSize` with: the smallest of the sizes kept that is at
// least as big (the largest otherwise), scaled down by the caller.
UiFont* Get(Text::Face face, bool bold, float pixelSize);
// Forget the fonts made (tests switch providers).
void Reset();
}  // namespace UiFonts
