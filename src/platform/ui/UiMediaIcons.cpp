/*
 * Draws the icons from distance functions instead of image files. Each shape is a function giving
 * the signed distance from a point to its outline, negative inside; Icon samples it at the pixel
 * centres and turns the distance into alpha, which gives smooth edges.
 */
#include "platform/ui/UiMediaIcons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/glm.hpp>

#include "platform/ui/UiAtlas.h"

namespace {
constexpr int kSize = 64;

// Maps a distance in pixels to coverage over a one-pixel edge: -0.5 or less is opaque, 0 is half
// covered, 0.5 or more is clear.
float Cover(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Signed distance to a convex polygon given counter-clockwise or clockwise.
float PolygonDistance(glm::vec2 p, std::initializer_list<glm::vec2> pts) {
  const glm::vec2* v = pts.begin();
  const int n = static_cast<int>(pts.size());
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    // The clamp keeps the nearest point on the edge itself, not on its extension. Lengths stay
    // squared until the end, so one root is enough.
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // All three true or all three false means a horizontal ray from p crosses this edge. An odd
    // number of crossings leaves s at -1, which marks p as inside.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
  const glm::vec2 q = glm::abs(p - centre) - half;
  // Outside, the first term is the distance to the nearest side or corner. Inside it is 0 and the
  // second term gives the negative depth: -18 at the centre of an 18 by 18 half size.
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - a - ab * h);
}

template <class F>
void Icon(UiAtlas& atlas, const char* name, F distance) {
  atlas.AddSprite(name, kSize, kSize, glm::vec4(0.0f), [&](Texture& t, glm::ivec2 o) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float a = Cover(distance(glm::vec2(x + 0.5f, y + 0.5f)));
        t.SetPixel(o.x + x, o.y + y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f + 0.5f)});
      }
  });
}
}  // namespace

namespace UiMediaIcons {
void Paint(UiAtlas& atlas) {
  // Pixel rows count from the top; the shapes are drawn on a 64-pixel grid.
  Icon(atlas, "iconPlay", [](glm::vec2 p) {
    return PolygonDistance(p, {{18, 10}, {54, 32}, {18, 54}});
  });
  Icon(atlas, "iconPause", [](glm::vec2 p) {
    // The smaller of two distances is the union of the two shapes.
    return std::min(Box(p, {22, 32}, {7, 22}), Box(p, {42, 32}, {7, 22}));
  });
  Icon(atlas, "iconRecord", [](glm::vec2 p) { return glm::length(p - glm::vec2(32, 32)) - 20.0f; });
  Icon(atlas, "iconStop", [](glm::vec2 p) { return Box(p, {32, 32}, {18, 18}); });
  Icon(atlas, "iconRewind", [](glm::vec2 p) {
    const float bar = Box(p, {11, 32}, {4, 20});
    const float a = PolygonDistance(p, {{36, 12}, {16, 32}, {36, 52}});
    const float b = PolygonDistance(p, {{56, 12}, {36, 32}, {56, 52}});
    return std::min(bar, std::min(a, b));
  });
  Icon(atlas, "iconStepBack", [](glm::vec2 p) {
    return std::min(Box(p, {16, 32}, {5, 20}), PolygonDistance(p, {{50, 12}, {24, 32}, {50, 52}}));
  });
  Icon(atlas, "iconStepForward", [](glm::vec2 p) {
    return std::min(Box(p, {48, 32}, {5, 20}), PolygonDistance(p, {{14, 12}, {40, 32}, {14, 52}}));
  });
  Icon(atlas, "iconClose", [](glm::vec2 p) {
    // A segment has no area, so taking off 5 thickens each stroke to 10 pixels with round ends.
    return std::min(Segment(p, {16, 16}, {48, 48}), Segment(p, {48, 16}, {16, 48})) - 5.0f;
  });
}
}  // namespace UiMediaIcons
