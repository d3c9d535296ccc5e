#pragma once
// Turns a line of text into a coverage bitmap, for pictures drawn by code
// (logos, trophies, board texts). The built-in one is a small bitmap font
// that works everywhere; the windowed game installs a font-based one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

struct TextBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // row 0 at the top, 0..255
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // One line of UTF-8 text, about `pixelHeight` tall.
  virtual TextBitmap Render(const std::string& text, int pixelHeight, bool bold) = 0;

  static TextRasterizer& Current();
  // nullptr brings back the built-in one.
  static void SetCurrent(std::unique_ptr<TextRasterizer> r);
};

// Draws text centred on (cx, cy) in a colour, blending by coverage; the
// text is shrunk to fit `maxWidth` when that is given.
void DrawText(Texture& tex, const std::string& text, float cx, float cy, int pixelHeight, glm::u8vec4 color,
              bool bold = true, int maxWidth = 0);
