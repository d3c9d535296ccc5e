/*
 * Grows a box from points or other boxes, starting from an inverted, empty state that valid()
 * detects.
 */
#pragma once
#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

// An axis-aligned box in world units.
struct Bounds {
  // Inverted limits let the first point set both corners.
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{std::numeric_limits<float>::lowest()};

  bool valid() const { return min.x <= max.x; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Bounds& b) {
    // An empty box's extreme corners would stretch this one across the whole float range.
    if (!b.valid()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // The box around this one after a transform.
  Bounds Transformed(const glm::mat4& m) const {
    Bounds out;
    if (!valid()) return out;
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick a corner: 5 gives max x, min y, max z.
      glm::vec3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
      out.Encapsulate(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
    return out;
  }
};
