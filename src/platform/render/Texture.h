#pragma once
// An RGBA8 picture in memory. Everything the game shows is drawn by code into
// textures like this; the GL backend uploads a texture again when its version changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class Texture {
 public:
  enum class Filter { Nearest, Linear };
  enum class Wrap { Repeat, Clamp };

  Texture(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
  // A picture painted on first use of its pixels rather than now: scenes hold
  // pictures that are never shown (the stadiums not played in, and every one
  // in a headless run). `paint` starts from a picture of that size in `fill`.
  static std::shared_ptr<Texture> Lazy(int width, int height, std::function<void(Texture&)> paint,
                                       glm::u8vec4 fill = {255, 255, 255, 255});

  int width() const { return width_; }
  int height() const { return height_; }
  // Row 0 is the top row.
  std::vector<glm::u8vec4>& pixels() {
    Paint();
    return pixels_;
  }
  const std::vector<glm::u8vec4>& pixels() const {
    Paint();
    return pixels_;
  }
  bool painted() const { return !paint_; }
  glm::u8vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, glm::u8vec4 c);
  void Fill(glm::u8vec4 c);
  void FillRect(int x, int y, int w, int h, glm::u8vec4 c);
  void FillCircle(float cx, float cy, float r, glm::u8vec4 c);
  // Call after changing pixels so that the backend uploads them again.
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

  Filter filter = Filter::Linear;
  Wrap wrap = Wrap::Repeat;
  bool mipmaps = true;
  std::string name;

  static glm::u8vec4 FromColor(const glm::vec4& c);

 private:
  void Paint() const {
    if (paint_) PaintNow();
  }
  void PaintNow() const;

  int width_, height_;
  mutable std::vector<glm::u8vec4> pixels_;
  mutable std::function<void(Texture&)> paint_;
  glm::u8vec4 lazyFill_{255};
  std::uint64_t version_ = 1;
};
using TexturePtr = std::shared_ptr<Texture>;

// Writes a picture as PNG; false (with a log line, and the reason in why) when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<glm::u8vec4>& rgba,
              std::string* why = nullptr);
