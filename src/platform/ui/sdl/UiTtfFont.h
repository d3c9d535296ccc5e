#pragma once
// UI fonts rendered with SDL_ttf into the UI atlas, with pair kerning from
// the HarfBuzz shaper (the faces keep it in OpenType tables). The faces are found
// through fontconfig: Bebas Neue for headings, Inter for text, DejaVu Sans
// when either is missing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/UiFont.h"

struct _TTF_Font;
struct hb_font_t;

class UiTtfFont : public UiFont {
 public:
  // nullptr (and a log line) when no font file can be opened.
  static std::unique_ptr<UiTtfFont> Open(Text::Face face, bool bold, int pixelSize);
  // Makes these the fonts of every UI text.
  static void Install();
  // The file a face would be read from ("" when none).
  static std::string FontFile(Text::Face face, bool bold);
  ~UiTtfFont() override;

  int pixelSize() const override { return size_; }
  const UiGlyph* Glyph(char32_t codepoint) override;
  float Kerning(char32_t left, char32_t right) override;
  float ascent() const override { return ascent_; }
  float lineHeight() const override { return lineHeight_; }

 private:
  UiTtfFont() = default;
  _TTF_Font* font_ = nullptr;
  hb_font_t* shaper_ = nullptr;  // kerning from the face's OpenType tables
  int size_ = 0;
  float ascent_ = 0, lineHeight_ = 0;
  std::unordered_map<char32_t, UiGlyph> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;  // by the pair's two code points
};
