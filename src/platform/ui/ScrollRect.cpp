#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

glm::vec2 ScrollRect::scrollRange() const {
  auto* view = GetComponent<RectTransform>();
  if (!view || !content) return {0, 0};
  Rect v = view->screenRect(), c = content->screenRect();
  // Pixels back to canvas units, the units of anchoredPosition.
  Canvas* canvas = GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return glm::max(glm::vec2(c.width - v.width, c.height - v.height) / scale, glm::vec2(0.0f));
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

void ScrollRect::Update() {
  float w = Input::mouseWheel();
  if (w == 0.0f || !content) return;
  glm::vec2 range = scrollRange();
  glm::vec2 pos = normalizedPosition();
  if (vertical && range.y > 0) pos.y -= w * wheelSpeed / range.y;
  else if (horizontal && range.x > 0) pos.x -= w * wheelSpeed / range.x;
  SetNormalizedPosition(pos);
}

void SnapScrollView::GoToPage(int page, bool immediate) {
  page = std::clamp(page, 0, std::max(0, pageCount - 1));
  bool changed = page != page_;
  page_ = page;
  if (immediate && scroll && pageCount > 1) scroll->SetNormalizedPosition({float(page_) / (pageCount - 1), 0});
  if (changed) {
    auto handlers = onPageChanged;
    for (auto& h : handlers) h(page_);
  }
}

void SnapScrollView::Update() {
  if (!scroll || pageCount <= 1) return;
  float target = float(page_) / (pageCount - 1);
  glm::vec2 p = scroll->normalizedPosition();
  float t = 1.0f - std::exp(-snapSpeed * Time::unscaledDeltaTime());
  p.x += (target - p.x) * t;
  if (std::fabs(target - p.x) < 1e-3f) p.x = target;
  scroll->SetNormalizedPosition(p);
}
