/*
 * Finds a font file through fontconfig, then opens it twice: SDL_ttf draws the glyphs and HarfBuzz
 * measures the kerning. Glyphs are rendered on first use, trimmed to their ink and copied into the
 * shared UI atlas; metrics and kerning are cached per font. Install makes Open the provider behind
 * UiFonts, which then owns the fonts.
 */
#include "platform/ui/sdl/UiTtfFont.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/io/Log.h"
#include "platform/render/gl/FontFiles.h"
#include "platform/ui/UiAtlas.h"

namespace {
bool SameFamily(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// The file of the first family fontconfig really has (it substitutes silently otherwise).
std::string Match(const std::string& family, bool bold) {
  std::string out;
  if (!FontConfigReady()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must run before the match: they apply the configured rules and fill in the
  // properties the pattern leaves out.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* got = nullptr;
    // The strings got here belong to the match, so the path is copied into out before the match is
    // destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch && got &&
        SameFamily(reinterpret_cast<const char*>(got), family) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}
}  // namespace

std::string UiTtfFont::FontFile(Text::Face face, bool bold) {
  static std::map<std::pair<int, bool>, std::string> cache;
  auto key = std::make_pair(static_cast<int>(face), bold);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const char* preferred = face == Text::Face::Display ? "Bebas Neue" : "Inter";
  std::string file = Match(preferred, bold);
  if (file.empty()) file = Match("DejaVu Sans", bold);
  // An empty result is cached as well, so a font installed while the program runs is not noticed.
  return cache[key] = file;
}

std::unique_ptr<UiTtfFont> UiTtfFont::Open(Text::Face face, bool bold, int pixelSize) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("UiTtfFont: cannot start the font renderer: ") + TTF_GetError());
    return nullptr;
  }
  std::string file = FontFile(face, bold);
  if (file.empty()) {
    Log::Error("UiTtfFont: no font found through fontconfig");
    return nullptr;
  }
  std::unique_ptr<UiTtfFont> f(new UiTtfFont());
  f->font_ = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f->font_) {
    Log::Error("UiTtfFont: cannot open " + file + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f->font_, TTF_HINTING_LIGHT);
  // The same file for the shaper, scaled so that positions come in 1/64 pixels.
  if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str())) {
    hb_face_t* face = hb_face_create(blob, 0);
    f->shaper_ = hb_font_create(face);
    // With 64 units to the pixel, a shaped advance of 640 means 10 pixels. If the file could not
    // be loaded, shaper_ stays null and Kerning returns 0.
    hb_font_set_scale(f->shaper_, pixelSize * 64, pixelSize * 64);
    // The shaper font holds its own reference to the face, and the face to the blob, so the local
    // references can go.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
  TTF_SetFontKerning(f->font_, 1);
  f->size_ = pixelSize;
  f->ascent_ = static_cast<float>(TTF_FontAscent(f->font_));
  f->lineHeight_ = static_cast<float>(TTF_FontHeight(f->font_));
  return f;
}

void UiTtfFont::Install() {
  UiFonts::SetProvider([](Text::Face face, bool bold, int px) -> std::unique_ptr<UiFont> {
    return Open(face, bold, px);
  });
}

UiTtfFont::~UiTtfFont() {
  if (shaper_) hb_font_destroy(shaper_);
  // A font must not be closed once SDL_ttf has shut down, and one held by the static font cache
  // can live that long.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

float UiTtfFont::Kerning(char32_t a, char32_t b) {
  if (!shaper_) return 0.0f;
  // The left character fills the high half, so "AV" and "VA" have separate entries.
  std::uint64_t key = (std::uint64_t(a) << 32) | b;
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  // The faces keep their kerning in OpenType tables: the shaper reads them.
  // The pair's first advance, shaped, against its plain advance.
  hb_buffer_t* buf = hb_buffer_create();
  const std::uint32_t pair[2] = {a, b};
  hb_buffer_add_utf32(buf, pair, 2, 0, 2);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(shaper_, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  float k = 0.0f;
  // A ligature or a right-to-left pair has no simple pair advance and gets 0. Otherwise a shaped
  // advance of 576 against a plain 640 gives -1 pixel.
  if (n == 2 && hb_buffer_get_direction(buf) == HB_DIRECTION_LTR)
    k = (pos[0].x_advance - hb_font_get_glyph_h_advance(shaper_, info[0].codepoint)) / 64.0f;
  hb_buffer_destroy(buf);
  return kerning_[key] = k;
}

const UiGlyph* UiTtfFont::Glyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
  char32_t shown = cp;
  // A character the face lacks is drawn as U+FFFD, or as a question mark if that is missing too.
  // The metrics below are the replacement's.
  if (!TTF_GlyphIsProvided32(font_, shown))
    shown = TTF_GlyphIsProvided32(font_, 0xFFFD) ? 0xFFFD : U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, shown, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
  UiGlyph g;
  g.advance = static_cast<float>(advance);
  // A space has only an advance: no surface is made and ink stays false.
  SDL_Surface* s =
      shown == U' ' ? nullptr : TTF_RenderGlyph32_Blended(font_, shown, {255, 255, 255, 255});
  // In this format alpha is the fourth byte of a pixel on little-endian machines, which the + 3 in
  // the lambda below relies on.
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (rgba) {
    SDL_LockSurface(rgba);
    auto alpha = [&](int x, int y) {
      return static_cast<const unsigned char*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // Keep only the inked box: the surface spans the whole line height.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x)
        if (alpha(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    // x1 is still -1 when no pixel had alpha, so a blank glyph takes no atlas space.
    if (x1 >= 0) {
      // Both bounds are inclusive: ink in columns 3 to 9 is 7 wide.
      int w = x1 - x0 + 1, h = y1 - y0 + 1;
      UiAtlas& atlas = UiAtlas::Shared();
      // Without room the glyph is still cached with its advance but no ink, so the text keeps its
      // spacing and the allocation is not tried again for it.
      if (auto at = atlas.Allocate(w, h)) {
        Texture& tex = *atlas.texture();
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            tex.SetPixel(at->x + x, at->y + y, {255, 255, 255, alpha(x0 + x, y0 + y)});
        tex.MarkChanged();
        atlas.MarkRows(at->y, at->y + h);
        float k = 1.0f / UiAtlas::kSize;
        g.uv0 = glm::vec2(*at) * k;
        g.uv1 = glm::vec2(at->x + w, at->y + h) * k;
        g.size = {float(w), float(h)};
        // A negative minx moves the corner left of the pen. Vertically, ink starting at row 5 with
        // an ascent of 20 gives -15, so 15 pixels above the baseline.
        g.offset = {float(x0 + std::min(minx, 0)), float(y0) - ascent_};
        g.ink = true;
      } else {
        static bool told = false;
        if (!told) Log::Warning("UiTtfFont: the UI atlas is full; some glyphs are not drawn");
        told = true;
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  // Stored under the character asked for, not its replacement, so the next lookup hits. Map
  // elements do not move when it grows, so the pointer holds for the font's lifetime.
  return &glyphs_.emplace(cp, g).first->second;
}
