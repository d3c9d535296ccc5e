/*
 * Draws text into textures. DrawText gets a coverage bitmap from the current rasterizer, shrinks
 * it when it is too wide, and blends it pixel by pixel around a centre point. The built-in
 * rasterizer enlarges a small bitmap font by whole cells and serves until SetCurrent installs
 * another.
 */
#include "platform/render/TextRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {
// 5x7 capitals, digits and a few signs; lower case is drawn as capitals.
struct Glyph5x7 {
  char c;
  // From the top down, with '#' for ink. Render reads five characters of each row, so none may be
  // shorter.
  std::array<const char*, 7> rows;
};
const Glyph5x7 kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"#####", "    #", "    #", "    #", "    #", "#   #", " ### "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"#   #", "#   #", "#   #", "#####", "    #", "    #", "    #"}},
    {'5', {"#####", "#    ", "#    ", "#### ", "    #", "    #", "#### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'&', {" ##  ", "#  # ", " ##  ", " #   ", "# # #", "#  # ", " ## #"}},
    {'\'', {"  #  ", "  #  ", "     ", "     ", "     ", "     ", "     "}},
};

const Glyph5x7* Find(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const auto& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

class BitmapRasterizer : public TextRasterizer {
 public:
  TextBitmap Render(const std::string& text, int pixelHeight, bool bold) override {
    // Sizes go in whole steps: a height of 20 gives cells of 2 and a bitmap 16 high. Below 8 the
    // cell stays at 1, so the bitmap can be taller than asked for.
    int cell = std::max(1, pixelHeight / 8);
    TextBitmap out;
    int n = static_cast<int>(text.size());
    // Each character takes six cells, five of glyph and one of gap, and the eighth row stays
    // blank. Four letters at cell 2 are 48 wide; empty text still gets a width of 1.
    out.width = std::max(1, n * 6 * cell);
    out.height = 8 * cell;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int i = 0; i < n; ++i) {
      const Glyph5x7* g = Find(text[i]);
      // A space or an unknown sign leaves its place blank. The text is read byte by byte, so a
      // character of several UTF-8 bytes leaves as many blanks.
      if (!g) continue;
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
          if (g->rows[r][c] != '#') continue;
          int x0 = (i * 6 + c) * cell, y0 = r * cell;
          // Bold widens each dot by a third of a cell to the right: 6 becomes 8, while cells of 1
          // or 2 look the same as regular.
          int w = bold ? cell + cell / 3 : cell;
          for (int y = y0; y < y0 + cell; ++y)
            for (int x = x0; x < std::min(out.width, x0 + w); ++x) out.coverage[static_cast<std::size_t>(y) * out.width + x] = 255;
        }
    }
    return out;
  }
};

// Owns the rasterizer in use. The static is made on the first call, so text can be drawn without
// any set-up.
std::unique_ptr<TextRasterizer>& Slot() {
  static std::unique_ptr<TextRasterizer> r = std::make_unique<BitmapRasterizer>();
  return r;
}
}  // namespace

// The reference holds only until the next SetCurrent, which destroys the rasterizer it replaces.
TextRasterizer& TextRasterizer::Current() { return *Slot(); }

void TextRasterizer::SetCurrent(std::unique_ptr<TextRasterizer> r) {
  // Null brings the built-in rasterizer back, so the slot stays filled and Current can dereference
  // it.
  Slot() = r ? std::move(r) : std::make_unique<BitmapRasterizer>();
}

void DrawText(Texture& tex, const std::string& text, float cx, float cy, int pixelHeight, glm::u8vec4 color, bool bold,
              int maxWidth) {
  if (text.empty() || pixelHeight <= 0) return;
  TextBitmap bm = TextRasterizer::Current().Render(text, pixelHeight, bold);
  if (bm.width <= 0 || bm.height <= 0) return;
  // Only ever shrinks, and by the same factor in both directions: 200 wide with a limit of 100
  // gives 0.5. A limit of 0 or less means none.
  float scale = maxWidth > 0 && bm.width > maxWidth ? float(maxWidth) / bm.width : 1.0f;
  int w = std::max(1, int(bm.width * scale)), h = std::max(1, int(bm.height * scale));
  int x0 = int(std::lround(cx - w / 2.0f)), y0 = int(std::lround(cy - h / 2.0f));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Takes the nearest bitmap pixel: at scale 0.5, x 10 reads column 20. The limits keep
      // rounding from stepping past the last column or row.
      int sx = std::min(bm.width - 1, int(x / scale)), sy = std::min(bm.height - 1, int(y / scale));
      // Coverage and the colour's own alpha multiply: full coverage at alpha 128 gives 128.
      int a = bm.coverage[static_cast<std::size_t>(sy) * bm.width + sx] * color.a / 255;
      if (a == 0) continue;
      int tx = x0 + x, ty = y0 + y;
      // Text may hang over the texture's edge; only the part inside is drawn.
      if (tx < 0 || ty < 0 || tx >= tex.width() || ty >= tex.height()) continue;
      glm::u8vec4 d = tex.GetPixel(tx, ty);
      // Weighs the new colour by a out of 255: 200 over 0 at 128 gives 100.
      auto mix = [a](int dst, int src) { return static_cast<std::uint8_t>((src * a + dst * (255 - a)) / 255); };
      // The larger alpha wins, so text shows on a transparent texture and an opaque one stays
      // opaque under soft edges.
      tex.SetPixel(tx, ty, {mix(d.r, color.r), mix(d.g, color.g), mix(d.b, color.b), std::max<std::uint8_t>(d.a, a)});
    }
}
