#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units
// (pixels divided by the canvas scale). Anchors and pivot are 0..1, y grows upward.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
};

class RectTransform : public CloneableComponent<RectTransform> {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Stretches over the whole parent.
  void Fill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  // The rectangle in screen pixels (origin bottom left), through every parent.
  Rect screenRect() const;
  // The rectangle in the parent's canvas units.
  Rect localRect(const Rect& parent) const;
};
