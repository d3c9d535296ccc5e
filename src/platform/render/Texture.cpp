#include "platform/render/Texture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "platform/io/Log.h"

Texture::Texture(int width, int height, glm::u8vec4 fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

std::shared_ptr<Texture> Texture::Lazy(int width, int height, std::function<void(Texture&)> paint) {
  auto t = std::make_shared<Texture>(1, 1);
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->pixels_.clear();
  t->paint_ = std::move(paint);
  return t;
}

void Texture::PaintNow() const {
  auto paint = std::move(paint_);
  paint_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, glm::u8vec4(255));
  // Painting goes through the public drawing calls, which must not recurse here.
  paint(const_cast<Texture&>(*this));
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
  Paint();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Paint();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Texture::Fill(glm::u8vec4 c) {
  Paint();
  std::fill(pixels_.begin(), pixels_.end(), c);
}

void Texture::FillRect(int x, int y, int w, int h, glm::u8vec4 c) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  Paint();
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) pixels_[static_cast<std::size_t>(yy) * width_ + xx] = c;
}

void Texture::FillCircle(float cx, float cy, float r, glm::u8vec4 c) {
  int x0 = std::max(0, int(std::floor(cx - r))), x1 = std::min(width_ - 1, int(std::ceil(cx + r)));
  int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(height_ - 1, int(std::ceil(cy + r)));
  Paint();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    }
}

glm::u8vec4 Texture::FromColor(const glm::vec4& c) {
  // Rounded to nearest; called per pixel by the picture painters, so no lround.
  auto b = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

bool WritePng(const std::string& path, int width, int height, const std::vector<glm::u8vec4>& rgba,
              std::string* why) {
  auto fail = [&](std::string reason) {
    Log::Error("Texture: cannot write " + path + ": " + reason);
    if (why) *why = std::move(reason);
    return false;
  };
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height)
    return fail("no picture");
  // Encoded in memory first, so that a failed open, write or close is seen with its reason.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
    return fail("the picture could not be encoded");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const int writeErr = errno;
  if (std::fclose(f) != 0 || !written) {
    const int err = written ? errno : writeErr;
    std::remove(path.c_str());
    return fail(std::strerror(err));
  }
  return true;
}
