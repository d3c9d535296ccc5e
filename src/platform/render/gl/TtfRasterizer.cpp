/*
 * Renders a line of text into a coverage bitmap: Create looks up the font files once, and Render
 * opens each size and weight on first use, draws the text in white and keeps its alpha.
 */
#include "platform/render/gl/TtfRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/gl/FontFiles.h"

TtfRasterizer::~TtfRasterizer() {
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

std::unique_ptr<TtfRasterizer> TtfRasterizer::Create() {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto r = std::unique_ptr<TtfRasterizer>(new TtfRasterizer());
  r->regular_ = FindFontFile("sans-serif");
  r->bold_ = FindFontFile("sans-serif:bold");
  if (r->regular_.empty()) return nullptr;
  // Without a bold face, bold text falls back to the regular one.
  if (r->bold_.empty()) r->bold_ = r->regular_;
  return r;
}

TextBitmap TtfRasterizer::Render(const std::string& text, int pixelHeight, bool bold) {
  TextBitmap out;
  pixelHeight = std::clamp(pixelHeight, 4, 512);
  // A failed open leaves a null entry, so the next call with the same key tries again.
  auto& font = fonts_[{pixelHeight, bold}];
  if (!font) font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelHeight);
  if (!font) return out;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, which may be larger than width * 4; byte 3 of a pixel is its
    // alpha.
    auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<std::size_t>(y) * out.width + x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}
