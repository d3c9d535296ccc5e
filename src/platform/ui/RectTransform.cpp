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
  // Up the chain once, then down placing each level in its parent: asked level
  // by level, every one looked for its canvas again up to the top.
  constexpr int kDepth = 32;
  const RectTransform* chain[kDepth];
  int n = 0;
  const RectTransform* top = this;
  Rect rect;
  for (;;) {
    GameObject* parent = top->gameObject()->parent();
    RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // The canvas's own rectangle is the screen.
    if (top->gameObject()->GetComponent<Canvas>() || !prt) {
      rect = {0, 0, float(Screen::width()), float(Screen::height())};
      break;
    }
    if (n == kDepth) {
      rect = top->screenRect();
      break;
    }
    chain[n++] = top;
    top = prt;
  }
  if (n == 0) return rect;
  // The levels below the top hold no canvas: they all share the top's nearest one.
  float scale = 1.0f;
  if (Canvas* c = top->gameObject()->GetComponentInParent<Canvas>()) scale = c->scaleFactor();
  while (n > 0) {
    // Work in canvas units, hand back pixels.
    Rect pr{rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale};
    Rect r = chain[--n]->localRect(pr);
    rect = {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
  }
  return rect;
}
