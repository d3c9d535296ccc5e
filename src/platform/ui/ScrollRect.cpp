/*
 * Moves the content of a scrolling view by changing its anchoredPosition, in canvas units, while
 * rectangles and pointer movement arrive in screen pixels and are divided by the canvas scale.
 * Zero is the start on both axes: x runs from 0 down to -range.x and y from 0 up to range.y. Wheel
 * and code go through the normalised position, and Drag adds to the offset directly. When a
 * SnappingPager sits on the same object, the wheel and the final clamping are left to it.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SnappingPager.h"

float ScrollRect::canvasScale() const {
  Canvas* canvas = GetComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

glm::vec2 ScrollRect::scrollRange() const {
  auto* view = GetComponent<RectTransform>();
  if (!view || !content) return {0, 0};
  // Content smaller than the view gives 0, never a negative range. A 1000 pixel high content in a
  // 600 pixel view at scale 2 can move 200 units.
  Rect v = view->screenRect(), c = content->screenRect();
  // Pixels back to canvas units, the units of anchoredPosition.
  return glm::max(glm::vec2(c.width - v.width, c.height - v.height) / canvasScale(),
                  glm::vec2(0.0f));
}

glm::vec2 ScrollRect::normalizedPosition() const {
  glm::vec2 range = scrollRange();
  if (!content) return {0, 0};
  return {range.x > 0 ? std::clamp(-content->anchoredPosition.x / range.x, 0.0f, 1.0f) : 0.0f,
          range.y > 0 ? std::clamp(content->anchoredPosition.y / range.y, 0.0f, 1.0f) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  if (!content) return;
  glm::vec2 range = scrollRange();
  p = glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
  if (horizontal) content->anchoredPosition.x = -p.x * range.x;
  if (vertical) content->anchoredPosition.y = p.y * range.y;
}

void ScrollRect::EnsureVisible(const RectTransform* target) {
  auto* view = GetComponent<RectTransform>();
  if (!view || !content || !target) return;
  Rect v = view->screenRect(), t = target->screenRect();
  float s = canvasScale();
  glm::vec2 shift{0.0f};  // pixels the content moves
  if (horizontal) {
    if (t.x < v.x)
      shift.x = v.x - t.x;
    else if (t.x + t.width > v.x + v.width)
      shift.x = (v.x + v.width) - (t.x + t.width);
  }
  if (vertical) {
    // The top is tested first, so a target sticking out at both ends shows its top, as x favours
    // the left.
    if (t.y + t.height > v.y + v.height)
      shift.y = (v.y + v.height) - (t.y + t.height);
    else if (t.y < v.y)
      shift.y = v.y - t.y;
  }
  content->anchoredPosition += shift / s;
  // Writing the position back clamps it to 0..1 on the scrolled axes, since the shift may
  // overshoot the range.
  if (!GetComponent<SnappingPager>()) SetNormalizedPosition(normalizedPosition());
}

void ScrollRect::BeginDrag() {
  dragging_ = true;
  if (content) dragStart_ = content->anchoredPosition;
}

void ScrollRect::EndDrag() {
  // An end without a beginning must not count, because the pager takes each new count as a release
  // to settle.
  if (!dragging_) return;
  dragging_ = false;
  ++dragsEnded_;
}

void ScrollRect::Drag(glm::vec2 d) {
  if (!content) return;
  float s = canvasScale();
  if (horizontal) content->anchoredPosition.x += d.x / s;
  if (vertical) content->anchoredPosition.y += d.y / s;
  if (GetComponent<SnappingPager>()) return;  // the pager settles it
  glm::vec2 range = scrollRange();
  content->anchoredPosition.x = std::clamp(content->anchoredPosition.x, -range.x, 0.0f);
  content->anchoredPosition.y = std::clamp(content->anchoredPosition.y, 0.0f, range.y);
}

void ScrollRect::Update() {
  float w = Input::mouseWheel();
  if (w == 0.0f || !content || GetComponent<SnappingPager>()) return;
  auto* view = GetComponent<RectTransform>();
  glm::vec2 m = Input::mousePosition();
  if (!view || !view->screenRect().Contains({m.x, Screen::height() - m.y})) return;
  glm::vec2 range = scrollRange();
  glm::vec2 pos = normalizedPosition();
  // Vertical wins when both axes can scroll. Dividing by the range turns units into a share: one
  // step of 60 units over a range of 400 moves the position by 0.15.
  if (vertical && range.y > 0)
    pos.y -= w * wheelSpeed / range.y;
  else if (horizontal && range.x > 0)
    pos.x -= w * wheelSpeed / range.x;
  SetNormalizedPosition(pos);
}

void ScrollRect::OnDestroy() {
  if (EventSystem* events = EventSystem::current()) events->Forget(this);
}
