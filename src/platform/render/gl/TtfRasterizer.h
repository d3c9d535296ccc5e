#pragma once
// Text for pictures drawn by code, rendered with the system's sans-serif font.
#include <map>

#include "platform/render/TextRasterizer.h"

struct _TTF_Font;

class TtfRasterizer : public TextRasterizer {
 public:
  ~TtfRasterizer() override;
  // nullptr when no font can be found or opened.
  static std::unique_ptr<TtfRasterizer> Create();
  TextBitmap Render(const std::string& text, int pixelHeight, bool bold) override;

 private:
  std::string regular_, bold_;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
};
