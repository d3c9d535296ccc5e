#pragma once
// A scrolling view: its own rectangle is the viewport, `content` moves
// inside it (wheel, drag, or code) and is clipped to it.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class RectTransform;

class ScrollRect : public Component {
 public:
  RectTransform* content = nullptr;
  bool horizontal = false, vertical = true;
  bool clipContent = true;   // draw and hit only what lies inside the viewport
  float wheelSpeed = 60.0f;  // canvas units per wheel step
  // 0..1 along each axis (0 = start: left, top).
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  // How far the content can move, in canvas units.
  glm::vec2 scrollRange() const;
  // Scrolls the least that shows all of `target` (a rectangle under the content).
  void EnsureVisible(const RectTransform* target);
  // Moves the content by a pointer drag (pixels); the pager takes over snapping.
  void Drag(glm::vec2 deltaPixels);
  void BeginDrag();
  void EndDrag();
  bool dragging() const { return dragging_; }
  // Where the content stood when the last drag began, and how many drags have ended.
  glm::vec2 dragStartPosition() const { return dragStart_; }
  int dragsEnded() const { return dragsEnded_; }
  float canvasScale() const;
  void Update() override;
  void OnDestroy() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollRect>(*this); }

 private:
  bool dragging_ = false;
  glm::vec2 dragStart_{0.0f};
  int dragsEnded_ = 0;
};
