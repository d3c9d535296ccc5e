#include "hud/ActionButtonIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>

#include "platform/ui/UiAtlas.h"

namespace {
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 ab = b - a;
  const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - a - ab * h) - r;
}
float Disc(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}
float Ring(glm::vec2 p, glm::vec2 c, float r, float w) {
  return std::abs(glm::length(p - c) - r) - w;
}
// An arrow head at `tip` pointing along `dir` (unit).
float Head(glm::vec2 p, glm::vec2 tip, glm::vec2 dir, float size, float w) {
  const glm::vec2 side(-dir.y, dir.x);
  const glm::vec2 back = tip - dir * size;
  return std::min(Segment(p, tip, back + side * size * 0.8f, w),
                  Segment(p, tip, back - side * size * 0.8f, w));
}

// The icon's shape in a 96 x 96 box, signed distance, negative inside.
float Shape(ActionButtonIcons::Icon icon, glm::vec2 p) {
  using I = ActionButtonIcons::Icon;
  switch (icon) {
    case I::buttonPass:
      // A ball sent along an arrow.
      return std::min({Disc(p, {22, 62}, 11.0f), Segment(p, {38, 54}, {78, 34}, 5.0f),
                       Head(p, {80, 33}, glm::normalize(glm::vec2(40, -20)), 18.0f, 5.0f)});
    case I::buttonShoot:
      // A ball with speed lines behind it.
      return std::min({Ring(p, {62, 48}, 19.0f, 4.5f), Disc(p, {62, 48}, 7.0f),
                       Segment(p, {12, 34}, {32, 34}, 4.0f), Segment(p, {6, 48}, {32, 48}, 4.0f),
                       Segment(p, {12, 62}, {32, 62}, 4.0f)});
    case I::buttonDefend:
      // Two arrows one over the other: change the figure under control.
      return std::min({Segment(p, {16, 34}, {74, 34}, 5.0f), Head(p, {80, 34}, {1, 0}, 16.0f, 5.0f),
                       Segment(p, {22, 62}, {80, 62}, 5.0f),
                       Head(p, {16, 62}, {-1, 0}, 16.0f, 5.0f)});
    case I::buttonSlide:
    default:
      // A leg stretched out low over the ground toward a ball.
      return std::min({Segment(p, {14, 40}, {40, 60}, 7.0f), Segment(p, {40, 60}, {66, 64}, 6.5f),
                       Segment(p, {64, 64}, {66, 52}, 5.0f), Segment(p, {8, 78}, {88, 78}, 3.0f),
                       Disc(p, {80, 58}, 9.0f)});
  }
}
}  // namespace

const char* ActionButtonIcons::Name(Icon icon) {
  static const char* const names[] = {"buttonPass", "buttonShoot", "buttonDefend", "buttonSlide"};
  return names[static_cast<int>(icon)];
}

const UiSprite* ActionButtonIcons::Get(Icon icon) {
  UiAtlas& atlas = UiAtlas::Shared();
  if (const UiSprite* s = atlas.Find(Name(icon))) return s;
  return atlas.AddSprite(
      Name(icon), kSize, kSize, glm::vec4(0.0f), [icon](Texture& t, glm::ivec2 o) {
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) {
            const float d = Shape(icon, {x + 0.5f, y + 0.5f});
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            t.SetPixel(o.x + x, o.y + y, {255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
          }
      });
}
