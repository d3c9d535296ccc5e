#include "platform/ui/RectTransform.h"

#include "platform/app/Screen.h"
#include "platform/ui/Canvas.h"

Rect RectTransform::localRect(const Rect& p) const {
  float x0 = p.x + p.width * anchorMin.x, x1 = p.x + p.width * anchorMax.x;
  float y0 = p.y + p.height * anchorMin.y, y1 = p.y + p.height * anchorMax.y;
  float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
  float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
  float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::screenRect() const {
  // The canvas's own rectangle is the screen.
  GameObject* parent = gameObject()->parent();
  RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
  Canvas* canvas = gameObject()->GetComponent<Canvas>();
  if (canvas || !prt) return {0, 0, float(Screen::width()), float(Screen::height())};
  Rect parentRect = prt->screenRect();
  float scale = 1.0f;
  if (Canvas* c = gameObject()->GetComponentInParent<Canvas>()) scale = c->scaleFactor();
  // Work in canvas units, hand back pixels.
  Rect pr{parentRect.x / scale, parentRect.y / scale, parentRect.width / scale,
          parentRect.height / scale};
  Rect r = localRect(pr);
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}
