// Shapes are tested per sub-pixel (4 x 4) for smooth edges; coordinates are
// normalised to -1..1 with y growing downward.
#include "competitions/records/LogoPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/TextRasterizer.h"
#include "platform/util/MathUtil.h"

namespace LogoPainter {
namespace {
constexpr float kPi = Mathf::PI;

// Even-odd test: counts the polygon edges that a ray going right from (x, y) crosses; an odd count
// means inside. This also works for the concave star.
bool InsidePolygon(float x, float y, const std::vector<glm::vec2>& pts) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    // One end must lie strictly beyond y and the other not, so horizontal edges are skipped and
    // the division never sees a zero height. A corner on the ray isn't counted twice by a side
    // passing through it.
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      in = !in;
  }
  return in;
}

// With rot 0 the first corner sits at (r, 0), on the right.
std::vector<glm::vec2> RegularPolygon(int n, float r, float rot) {
  std::vector<glm::vec2> p;
  for (int i = 0; i < n; ++i) {
    float a = rot + 2 * kPi * i / n;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<glm::vec2> Star(float r, float inner) {
  std::vector<glm::vec2> p;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is the top because y grows downward, and steps by 36 degrees.
    // Even corners are tips, odd ones the notches at r * inner.
    float a = -kPi / 2 + kPi * i / 5;
    float rr = i % 2 ? r * inner : r;
    p.push_back({rr * std::cos(a), rr * std::sin(a)});
  }
  return p;
}

// Is (x, y) inside the shape scaled by s (1 = full size)?
bool InShape(const std::string& shape, float x, float y, float s) {
  // Dividing the point by s is the same as scaling the shape: at s = 0.9 the circle's radius 0.92
  // acts as 0.828.
  x /= s;
  y /= s;
  if (shape == "circle") return x * x + y * y <= 0.92f * 0.92f;
  if (shape == "square") return std::fabs(x) <= 0.82f && std::fabs(y) <= 0.82f;
  if (shape == "diamond") return std::fabs(x) + std::fabs(y) <= 0.95f;
  if (shape == "hexagon") return InsidePolygon(x, y, RegularPolygon(6, 0.94f, 0));
  if (shape == "star") return InsidePolygon(x, y, Star(0.98f, 0.5f));
  // Shield: flat top, straight sides, rounded point at the bottom.
  if (y < -0.85f || std::fabs(x) > 0.82f) return false;
  if (y <= 0.15f) return true;
  // The lower part is half an ellipse. At y = 0.55, t is 0.5 and the half width is 0.82 *
  // sqrt(0.75), about 0.71. An unknown shape name also ends up as this shield.
  float t = (y - 0.15f) / 0.8f;  // 0 at the shoulder, 1 at the point
  return t <= 1.0f && std::fabs(x) <= 0.82f * std::sqrt(std::max(0.0f, 1.0f - t * t));
}

bool SecondaryAt(const LogoDescription& d, float x, float y) {
  // A repeat count of 0 or less means 3.
  int n = std::max(1, d.stripes > 0 ? d.stripes : 3);
  const std::string& p = d.pattern;
  // n secondary bands lie between n + 1 primary ones, so both edges are primary. With n = 3 there
  // are 7 bands, and x = 0 gives floor(3.5) = 3, an odd and thus secondary band.
  if (p == "stripes") return static_cast<int>(std::floor((x + 1) / 2 * (2 * n + 1))) % 2 == 1;
  if (p == "hoops") return static_cast<int>(std::floor((y + 1) / 2 * (2 * n + 1))) % 2 == 1;
  if (p == "halves") return x > 0;
  // As y grows downward, x = y runs from top left to bottom right.
  if (p == "sash") return std::fabs(x - y) < 0.35f;
  if (p == "cross") return std::fabs(x) < 0.18f || std::fabs(y + 0.05f) < 0.18f;
  // The band's middle is at y = 0.2 in the centre and rises to -0.2 at |x| = 0.5, which makes a V.
  if (p == "chevron") return std::fabs(y - 0.2f + std::fabs(x) * 0.8f) < 0.2f;
  return false;
}

}  // namespace

TexturePtr Paint(const LogoDescription& d, int size) {
  size = std::clamp(size, 16, 2048);
  auto tex = std::make_shared<Texture>(size, size, glm::u8vec4(0, 0, 0, 0));
  tex->wrap = Texture::Wrap::Clamp;
  glm::vec4 rim = glm::vec4(glm::vec3(d.colorSecondary) * 0.6f, 1.0f);
  const int ss = 4;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      glm::vec4 acc{0};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          float x = ((px + (sx + 0.5f) / ss) / size) * 2 - 1,
                y = ((py + (sy + 0.5f) / ss) / size) * 2 - 1;
          if (!InShape(d.shape, x, y, 1.0f)) continue;
          // A rim in a darker secondary colour frames the field.
          if (!InShape(d.shape, x, y, 0.9f)) {
            acc += rim;
            continue;
          }
          acc += SecondaryAt(d, x, y) ? d.colorSecondary : d.colorPrimary;
        }
      if (acc.a > 0) {
        // Dividing by the summed alpha, not by 16, keeps empty samples from darkening edge pixels.
        // With opaque colours, 8 covered samples of 16 give the plain average colour and alpha
        // 0.5.
        glm::vec4 c = acc / acc.a;
        c.a = acc.a / (ss * ss);
        tex->SetPixel(px, py, Texture::FromColor(c));
      }
    }
  if (!d.initials.empty()) {
    // A soft shadow keeps letters readable on any pattern.
    glm::u8vec4 text = Texture::FromColor(d.colorText);
    glm::u8vec4 shadow =
        Texture::FromColor(glm::vec4(glm::vec3(1) - glm::vec3(d.colorText), 0.55f));
    // Three or more letters get a smaller height: 66 instead of 92 pixels on a 256 logo.
    int h = static_cast<int>(size * (d.initials.size() > 2 ? 0.26f : 0.36f));
    int maxW = static_cast<int>(size * 0.7f);
    // The shield narrows towards its point, so its text sits a little higher.
    float cy = size * (d.shape == "shield" ? 0.45f : 0.5f);
    // The shadow goes first so that the letters cover it; on a 256 logo it is shifted by about 3
    // pixels right and down.
    DrawText(*tex, d.initials, size / 2.0f + size * 0.012f, cy + size * 0.012f, h, shadow, true,
             maxW);
    DrawText(*tex, d.initials, size / 2.0f, cy, h, text, true, maxW);
  }
  tex->MarkChanged();
  return tex;
}

TexturePtr PaintTrophy(const TrophyDescription& d, int width) {
  width = std::clamp(width, 16, 2048);
  int height = width * 2;
  auto tex = std::make_shared<Texture>(width, height, glm::u8vec4(0, 0, 0, 0));
  tex->wrap = Texture::Wrap::Clamp;
  // Regions in normalised coordinates: x -1..1, y -2..2 (downward).
  auto metalAt = [&](float x, float y) -> int {  // 0 none, 1 metal, 2 base, 3 ribbon
    // The first region that matches wins, so plinth, stem, foot and ribbons are tested before the
    // head of the trophy.
    if (y > 1.45f && y < 1.95f && std::fabs(x) < 0.75f - (y - 1.45f) * 0.2f) return 2;  // plinth
    const std::string& s = d.shape;
    float stemTop = 0.3f;
    if (std::fabs(x) < 0.12f && y > stemTop && y <= 1.45f) return 1;                   // stem
    if (std::fabs(x) < 0.45f - (y - 1.2f) * 0.3f && y > 1.2f && y <= 1.45f) return 1;  // foot
    if (y > 0.35f && y < 0.6f && std::fabs(x) < 0.85f && std::fabs(x) > 0.12f &&
        std::fabs(std::fabs(x) - 0.3f) < 0.08f * (1.0f + y))
      return 3;  // ribbons hanging from the stem
    // Plate, globe, star and shield return here with a final answer; only the cup, which also
    // serves unknown names, goes on to the handles.
    if (s == "plate") {
      float dx = x / 0.95f, dy = (y + 0.6f) / 0.95f;
      return dx * dx + dy * dy <= 1.0f ? 1 : 0;
    }
    if (s == "globe") {
      float dy = y + 0.6f;
      return x * x + dy * dy <= 0.8f * 0.8f ? 1 : 0;
    }
    if (s == "star") return InsidePolygon(x, y + 0.6f, Star(0.95f, 0.45f)) ? 1 : 0;
    if (s == "shield") return InShape("shield", x / 0.9f, (y + 0.6f) / 0.9f, 1.0f) ? 1 : 0;
    // Cup: a bowl, widest at the rim, and handles.
    if (y >= -1.5f && y <= 0.3f) {
      float t = (y + 1.5f) / 1.8f;  // 0 rim, 1 bottom of the bowl
      // The cube keeps the bowl wide for long: halfway down, t = 0.5 still gives about 0.65 of the
      // 0.7. The minimum of 0.12 below matches the stem's half width, so the two join.
      float half = 0.7f * std::sqrt(std::max(0.0f, 1.0f - t * t * t));
      if (std::fabs(x) <= std::max(half, 0.12f)) return 1;
    }
    if (d.handles > 0) {
      for (float side : {-1.0f, 1.0f}) {
        // A single handle is the right one.
        if (d.handles == 1 && side < 0) continue;
        float hx = side * 0.75f, hy = -0.9f;
        // Each handle is a ring around (hx, hy), stretched vertically by the factor 0.8; the x *
        // side test cuts off its inner part.
        float r = std::hypot(x - hx, (y - hy) * 0.8f);
        if (r > 0.18f && r < 0.3f && x * side > 0.6f) return 1;
      }
    }
    return 0;
  };
  const int ss = 3;
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      glm::vec4 acc{0};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          float x = ((px + (sx + 0.5f) / ss) / width) * 2 - 1;
          // Four units over the height and two over the width give square units, as the picture is
          // twice as tall as wide.
          float y = ((py + (sy + 0.5f) / ss) / height) * 4 - 2;
          int m = metalAt(x, y);
          if (m == 0) continue;
          glm::vec4 c = m == 2 ? d.colorBase : m == 3 ? d.colorRibbon : d.colorMetal;
          if (m == 1) {
            // Light from the upper left: a bright streak and a darker right side.
            float shade = 0.75f + 0.45f * std::exp(-std::pow((x + 0.35f) * 3.0f, 2.0f)) -
                          0.25f * std::max(0.0f, x);
            c = glm::vec4(glm::min(glm::vec3(c) * shade, glm::vec3(1.0f)), 1.0f);
          }
          // Alpha is set to 1 for each hit, so acc.a counts the covered samples out of 9.
          acc += glm::vec4(glm::vec3(c), 1.0f);
        }
      if (acc.a > 0) {
        glm::vec4 c = acc / acc.a;
        c.a = acc.a / (ss * ss);
        tex->SetPixel(px, py, Texture::FromColor(c));
      }
    }
  if (!d.engraving.empty()) {
    glm::u8vec4 gold = Texture::FromColor(glm::mix(d.colorMetal, glm::vec4(1), 0.2f));
    // y = 1.7 is the middle of the plinth, which spans 1.45 to 1.95; mapped from -2..2 it lies at
    // 0.925 of the height.
    DrawText(*tex, d.engraving, width / 2.0f, height * (1.7f + 2.0f) / 4.0f, width / 9, gold, true,
             static_cast<int>(width * 0.62f));
  }
  tex->MarkChanged();
  return tex;
}
}  // namespace LogoPainter
