#pragma once
// Glyphs of the UI font, rendered once with SDL_ttf into one texture.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Texture.h"

struct _TTF_Font;

class GlyphAtlas {
 public:
  static constexpr int kBaseSize = 48;  // pixels; drawn text scales from this
  struct Glyph {
    glm::vec2 uv0, uv1;   // in the atlas
    glm::vec2 size;       // pixels at the base size
    glm::vec2 offset;     // from the pen on the baseline to the top-left corner
    float advance = 0;
  };
  // Finds a sans-serif font through fontconfig; false when none can be opened.
  bool Open(bool bold, std::string* why);
  ~GlyphAtlas();
  const Glyph* Get(char32_t codepoint);
  const TexturePtr& texture() const { return texture_; }
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }

 private:
  _TTF_Font* font_ = nullptr;
  TexturePtr texture_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  float ascent_ = 0, lineHeight_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
// The path of a font file matching a fontconfig pattern ("sans-serif:bold"), or "".
std::string FindFontFile(const std::string& pattern);
