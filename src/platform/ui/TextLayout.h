#pragma once
// Where each glyph of a text goes inside its rectangle: line breaks at "\n",
// wrapping at spaces, kerning, alignment, best fit. Pixels, y up.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFont.h"

struct UiPlacedGlyph {
  const UiGlyph* glyph = nullptr;
  glm::vec2 topLeft{0.0f};  // pixels, y up
  glm::vec2 size{0.0f};
};

struct UiTextLayout {
  UiFont* font = nullptr;  // nullptr: no font, nothing placed
  float scale = 1.0f;      // drawn size / the font's size
  float lineHeight = 0.0f;
  std::vector<UiPlacedGlyph> glyphs;  // those with ink
  std::vector<std::u32string> lines;
  Rect bounds;               // of the lines' advances
  glm::vec2 caretTop{0.0f};  // where the caret stands, when asked for
  bool hasCaret = false;
};

// Characters beyond this are not laid out (nor drawn).
constexpr std::size_t kMaxLaidOutCharacters = 8192;

std::u32string DecodeUiText(const std::string& utf8);
// `rect` in pixels, `canvasScale` pixels per canvas unit.
UiTextLayout LayoutText(const Text& text, const Rect& rect, float canvasScale);
