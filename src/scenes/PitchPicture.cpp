/*
 * Makes a pitch texture whose size and name are set at once, while its pixels are left to a
 * callback. The painter first fills the whole picture with striped, slightly noisy grass and then
 * stamps the white lines on top, so that order matters. Stripes, tone and noise all follow from
 * the stadium number, so the same number gives the same picture. The line helpers take world units
 * and convert them to pixels themselves.
 */
#include "scenes/PitchPicture.h"
#include "platform/util/MathUtil.h"

#include <cmath>
#include <cstdint>

namespace PitchPicture {
namespace {
glm::vec3 GrassOf(int stadium) {
  static const glm::vec3 tones[] = {{0.20f, 0.52f, 0.20f}, {0.22f, 0.55f, 0.18f},
                                    {0.18f, 0.48f, 0.22f}, {0.24f, 0.50f, 0.16f},
                                    {0.19f, 0.54f, 0.24f}, {0.21f, 0.46f, 0.19f}};
  return tones[stadium % 6];
}

void Paint(Texture& picture, int stadium) {
  Texture* tex = &picture;
  const int w = tex->width(), h = tex->height();
  glm::vec3 grass = GrassOf(stadium);
  bool checker = stadium % 3 == 2;  // some groundsmen mow both ways
  float stripe = stadium % 2 ? 5.0f : 6.0f;
  // Seeded by the stadium alone, so a repaint repeats the same grain.
  std::uint32_t rng = 12345u + static_cast<std::uint32_t>(stadium) * 7919u;
  auto noise = [&rng] {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>((rng >> 8) & 0xFFFF) / 65535.0f;
  };
  // World x, z of a pixel's centre; row 0 is z = +kDepth/2.
  auto worldX = [&](int px) { return (px + 0.5f) / kPixelsPerUnit - kWidth / 2; };
  auto worldZ = [&](int py) { return kDepth / 2 - (py + 0.5f) / kPixelsPerUnit; };
  for (int y = 0; y < h; ++y) {
    float z = worldZ(y);
    for (int x = 0; x < w; ++x) {
      float wx = worldX(x);
      // Bands count from the left goal line. Floor keeps the border regular: with stripes of 6, x
      // = -46 gives band -1, where a plain cast would give 0 and widen the first band.
      int band = static_cast<int>(std::floor((wx + 45.0f) / stripe));
      bool light = band % 2 == 0;
      if (checker && static_cast<int>(std::floor((z + 25.0f) / stripe)) % 2) light = !light;
      glm::vec3 c = grass * (light ? 1.08f : 0.92f) * (0.96f + 0.08f * noise());
      tex->pixels()[static_cast<std::size_t>(y) * w + x] = Texture::FromColor(glm::vec4(c, 1.0f));
    }
  }
  // Lines, 0.15 units wide.
  const glm::u8vec4 white{240, 240, 235, 255};
  const float half = 0.075f;
  auto line = [&](float x0, float z0, float x1, float z1) {
    float len = std::hypot(x1 - x0, z1 - z0);
    // Two stamps per pixel of length leave no gaps: a 90-unit touch line takes 3601 steps. The
    // added 1 prevents a division by zero for a line of no length.
    int steps = static_cast<int>(len * kPixelsPerUnit * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
      float t = float(i) / steps;
      float cx = (x0 + (x1 - x0) * t + kWidth / 2) * kPixelsPerUnit;
      float cy = (kDepth / 2 - (z0 + (z1 - z0) * t)) * kPixelsPerUnit;
      tex->FillCircle(cx, cy, half * kPixelsPerUnit + 0.5f, white);
    }
  };
  auto arc = [&](float cx, float cz, float r, float a0, float a1) {
    // About one chord per pixel of arc: the centre circle gets 1005 + 8 pieces. The 8 keeps tiny
    // arcs round.
    int steps = static_cast<int>(r * std::fabs(a1 - a0) * kPixelsPerUnit) + 8;
    for (int i = 0; i < steps; ++i) {
      float t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
      line(cx + r * std::cos(t0), cz + r * std::sin(t0), cx + r * std::cos(t1),
           cz + r * std::sin(t1));
    }
  };
  auto spot = [&](float x, float z, float r) {
    tex->FillCircle((x + kWidth / 2) * kPixelsPerUnit, (kDepth / 2 - z) * kPixelsPerUnit,
                    r * kPixelsPerUnit, white);
  };
  const float pi = Mathf::PI;
  line(-45, -25, 45, -25);
  line(-45, 25, 45, 25);
  line(-45, -25, -45, 25);
  line(45, -25, 45, 25);
  line(0, -25, 0, 25);
  arc(0, 0, 8.0f, 0, 2 * pi);
  spot(0, 0, 0.3f);
  // s picks the end, and subtracting a multiple of s moves from the goal line into the pitch at
  // either end.
  for (float s : {-1.0f, 1.0f}) {
    float gx = 45 * s;
    // Penalty area 14 deep, 34 wide; goal area 5 deep, 16 wide.
    line(gx, -17, gx - 14 * s, -17);
    line(gx, 17, gx - 14 * s, 17);
    line(gx - 14 * s, -17, gx - 14 * s, 17);
    line(gx, -8, gx - 5 * s, -8);
    line(gx, 8, gx - 5 * s, 8);
    line(gx - 5 * s, -8, gx - 5 * s, 8);
    float px = 35 * s;
    spot(px, 0, 0.25f);
    // The arc outside the area, 8 from the spot.
    float a = std::acos(4.0f / 8.0f);
    // The spot is 10 from the goal line and the area's edge 14, so the edge lies 4 from the spot
    // and cuts the circle at 60 degrees either side. The right end's arc faces left, hence the
    // turn by pi.
    if (s > 0)
      arc(px, 0, 8.0f, pi - a, pi + a);
    else
      arc(px, 0, 8.0f, -a, a);
    for (float zs : {-1.0f, 1.0f}) {
      // Start angle of the quarter circle that lies inside the pitch: at the right end with z = 25
      // it runs from pi to 1.5 pi, towards smaller x and z.
      float a0 = s > 0 ? (zs > 0 ? pi : pi / 2) : (zs > 0 ? 1.5f * pi : 0.0f);
      arc(gx, 25 * zs, 1.0f, a0, a0 + pi / 2);
    }
  }
  tex->MarkChanged();
}
}  // namespace

TexturePtr Make(int stadium) {
  const int w = static_cast<int>(kWidth * kPixelsPerUnit),
            h = static_cast<int>(kDepth * kPixelsPerUnit);
  // 2.4 million pixels: painted only if the stadium is ever drawn.
  auto tex = Texture::Lazy(w, h, [stadium](Texture& t) { Paint(t, stadium); });
  tex->name = "Pitch" + std::to_string(stadium);
  return tex;
}
}  // namespace PitchPicture
