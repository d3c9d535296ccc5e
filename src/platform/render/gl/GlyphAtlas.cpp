/*
 * Turns characters into glyph rectangles on one shared texture, filled on demand. Open finds a
 * font file through fontconfig, loads it and creates the blank atlas, and has to succeed before
 * Get can produce a glyph. Get renders a character on its first request, packs it into the current
 * row and answers later requests from the map. DecodeUtf8 yields code points of the kind Get
 * takes.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

std::string FindFontFile(const std::string& pattern) {
  std::string out;
  if (!FcInit()) return out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return out;
  // Both substitutions have to come before FcFontMatch, which expects a pattern already completed
  // with the configuration's rules and defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    // The string belongs to match, so it is copied into out before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for C3 A9, len is 2, C3 & 1F is 3, and (3 << 6) | 29
    // gives E9 (all hex but the shift).
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only one byte is skipped, so a valid character right behind it is still
    // decoded.
    i += ok ? len : 1;
  }
  return out;
}

bool GlyphAtlas::Open(bool bold, std::string* why) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (why) *why = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  std::string path = FindFontFile(bold ? "sans-serif:bold" : "sans-serif");
  if (path.empty()) {
    if (why) *why = "no font found through fontconfig";
    return false;
  }
  font_ = TTF_OpenFont(path.c_str(), kBaseSize);
  if (!font_) {
    if (why) *why = "cannot open font " + path + ": " + TTF_GetError();
    return false;
  }
  // White even where transparent, so filtering and mipmaps blend only alpha and glyph edges get no
  // dark fringe.
  texture_ = std::make_shared<Texture>(1024, 1024, glm::u8vec4(255, 255, 255, 0));
  texture_->mipmaps = true;
  texture_->wrap = Texture::Wrap::Clamp;
  ascent_ = static_cast<float>(TTF_FontAscent(font_));
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_));
  return true;
}

GlyphAtlas::~GlyphAtlas() {
  if (font_) TTF_CloseFont(font_);
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return &it->second;
  if (!font_) return nullptr;
  if (!TTF_GlyphIsProvided32(font_, cp)) cp = U'?';
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
  Glyph g;
  g.advance = static_cast<float>(advance);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, white);
  if (s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (rgba) {
      int w = rgba->w, h = rgba->h;
      // Starts a new row when the glyph would not fit: at penX_ 1000 a glyph 30 wide gives 1031 >=
      // 1024, so the pen returns to 1 and moves down by the row's tallest glyph plus a one-pixel
      // gap.
      if (penX_ + w + 1 >= texture_->width()) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
      }
      if (penY_ + h + 1 < texture_->height()) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<const glm::u8vec4*>(static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch);
          for (int x = 0; x < w; ++x) texture_->SetPixel(penX_ + x, penY_ + y, {255, 255, 255, row[x].a});
        }
        SDL_UnlockSurface(rgba);
        float tw = float(texture_->width()), th = float(texture_->height());
        g.uv0 = {penX_ / tw, penY_ / th};
        g.uv1 = {(penX_ + w) / tw, (penY_ + h) / th};
        g.size = {float(w), float(h)};
        // The rendered surface spans the font's full line height from its top.
        g.offset = {0.0f, 0.0f};
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
        texture_->MarkChanged();
      }
      SDL_FreeSurface(rgba);
    }
  }
  // Map elements do not move on a rehash, so pointers handed out earlier stay valid.
  return &glyphs_.emplace(cp, g).first->second;
}
