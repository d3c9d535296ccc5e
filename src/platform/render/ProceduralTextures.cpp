/*
 * Makes white pictures whose shape lies in the alpha channel alone. Make evaluates an alpha
 * function for each pixel, and each public function keeps its picture in a static, built on the
 * first call and shared by all callers after that.
 */
#include "platform/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace ProceduralTextures {
namespace {
TexturePtr Make(int w, int h, float (*alphaAt)(float x, float y)) {
  auto t = std::make_shared<Texture>(w, h, glm::u8vec4(255, 255, 255, 0));
  t->wrap = Texture::Wrap::Clamp;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The half takes the pixel's centre, in -1..1 across the picture: at width 64, x 0 gives
      // -0.984 and x 63 gives 0.984.
      float a = alphaAt((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1);
      t->SetPixel(
          x, y,
          {255, 255, 255, static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255))});
    }
  t->MarkChanged();
  return t;
}
}  // namespace

TexturePtr SoftDisc() {
  static TexturePtr t = Make(64, 64, [](float x, float y) {
    float r = std::sqrt(x * x + y * y);
    return r >= 1.0f ? 0.0f : std::pow(1.0f - r * r, 1.5f);
  });
  return t;
}

TexturePtr Ring() {
  static TexturePtr t = Make(128, 128, [](float x, float y) {
    float r = std::sqrt(x * x + y * y);
    // Full at radius 0.82, fading to nothing at 0.72 and 0.92.
    return std::clamp(1.0f - std::fabs(r - 0.82f) / 0.1f, 0.0f, 1.0f);
  });
  return t;
}

TexturePtr Arrow() {
  static TexturePtr t = Make(128, 64, [](float x, float y) {
    // Shaft from the left to the middle, head to the right edge.
    float shaft = (x < 0.2f && std::fabs(y) < 0.22f) ? 1.0f : 0.0f;
    float head = (x >= 0.1f && std::fabs(y) < (1.0f - x) * 1.1f) ? 1.0f : 0.0f;
    return std::max(shaft, head);
  });
  return t;
}
}  // namespace ProceduralTextures
