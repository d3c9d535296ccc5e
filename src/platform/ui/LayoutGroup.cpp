/*
 * Places a group's children in a row or column and can size the group to fit them. Apply works in
 * main and cross axes, so one path serves both directions, and writes the result into each child's
 * RectTransform. ApplyAllLayouts runs the groups parents first, because a group's size may be set
 * by the one above it.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void LayoutGroup::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  std::vector<RectTransform*> kids;
  for (GameObject* ch : gameObject()->children()) {
    if (!ch->activeSelf()) continue;
    auto* le = ch->GetComponent<LayoutElement>();
    if (le && le->ignoreLayout) continue;
    if (auto* crt = ch->GetComponent<RectTransform>()) kids.push_back(crt);
  }
  bool h = horizontal();
  int n = static_cast<int>(kids.size());
  // Sizes along the row (main) and across it (cross).
  std::vector<float> mains(n), crosses(n);
  for (int i = 0; i < n; ++i) {
    mains[i] = h ? kids[i]->sizeDelta.x : kids[i]->sizeDelta.y;
    crosses[i] = h ? kids[i]->sizeDelta.y : kids[i]->sizeDelta.x;
  }
  // Padding is read as x left, y right, z top, w bottom.
  float padMainStart = h ? padding.x : padding.z, padMainEnd = h ? padding.y : padding.w;
  float padCrossStart = h ? padding.z : padding.x, padCrossEnd = h ? padding.w : padding.y;
  bool controlMain = h ? childControlWidth : childControlHeight;
  bool controlCross = h ? childControlHeight : childControlWidth;
  bool expandMain = h ? childForceExpandWidth : childForceExpandHeight;
  float gaps = spacing * std::max(0, n - 1);
  float content = gaps;
  for (float m : mains) content += m;

  if (fitContent) {
    float want = content + padMainStart + padMainEnd;
    // The anchors' own stretch, from the parent's size, is part of the size.
    float stretch = 0.0f;
    float a0 = h ? rt->anchorMin.x : rt->anchorMin.y, a1 = h ? rt->anchorMax.x : rt->anchorMax.y;
    if (a1 != a0) {
      Canvas* c = GetComponentInParent<Canvas>();
      float s = c ? c->scaleFactor() : 1.0f;
      GameObject* p = gameObject()->parent();
      auto* prt = p ? p->GetComponent<RectTransform>() : nullptr;
      if (prt) {
        Rect pr = prt->screenRect();
        // Screen pixels over scale give canvas units. If the parent is 400 wide, the anchors span
        // 0 to 1 and the content wants 300, sizeDelta becomes -100.
        stretch = (a1 - a0) * (h ? pr.width : pr.height) / s;
      }
    }
    (h ? rt->sizeDelta.x : rt->sizeDelta.y) = want - stretch;
  }
  Canvas* canvas = GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Must follow the fitContent step, which may have changed sizeDelta.
  Rect r = rt->screenRect();
  float sizeMain = (h ? r.width : r.height) / scale, sizeCross = (h ? r.height : r.width) / scale;
  float innerMain = sizeMain - padMainStart - padMainEnd;
  float innerCross = sizeCross - padCrossStart - padCrossEnd;

  if (expandMain && n > 0 && !fitContent) {
    // With 320 inside and two gaps of 10, three controlled children get 100 each. Uncontrolled
    // children of 60 keep their size, and the spare 120 raises the gaps from 20 to 140, or 70
    // each.
    float slot = (innerMain - gaps) / n;
    if (controlMain)
      for (float& m : mains) m = slot;
    content = gaps;
    for (float m : mains) content += m;
    if (!controlMain) {
      // Spread: the gaps grow instead.
      float extra = innerMain - content;
      if (n > 1 && extra > 0) gaps += extra, content = innerMain;
    }
  }
  float gap = n > 1 ? gaps / (n - 1) : 0.0f;
  int a = static_cast<int>(childAlignment);
  // The alignment counts row by row in a 3x3 grid: 5 is row 1, column 2, so a horizontal group
  // centres across and packs to the end.
  int mainAlign = h ? a % 3 : a / 3, crossAlign = h ? a / 3 : a % 3;  // 0 start .. 2 end
  // Spare room shifts the start by none, half or all of it.
  float pos = padMainStart + (innerMain - content) * 0.5f * mainAlign;
  for (int i = 0; i < n; ++i) {
    RectTransform* k = kids[i];
    float cross = controlCross ? innerCross : crosses[i];
    float crossPos = padCrossStart + (innerCross - cross) * 0.5f * crossAlign;
    float w = h ? mains[i] : cross, hh = h ? cross : mains[i];
    float x = h ? pos : crossPos, y = h ? crossPos : pos;  // y from the top
    k->anchorMin = k->anchorMax = {0.0f, 1.0f};
    k->sizeDelta = {w, hh};
    // The anchor is the parent's top-left corner with y up, hence the minus sign. At x 20, y 10, a
    // 100x40 child with a centred pivot lands at (70, -30).
    k->anchoredPosition = {x + w * k->pivot.x, -(y + hh * (1.0f - k->pivot.y))};
    pos += mains[i] + gap;
  }
}

namespace UI {
void ApplyLayout(GameObject* root) {
  if (!root || !root->activeInHierarchy()) return;
  for (const auto& c : root->components())
    if (auto* g = ComponentCast<LayoutGroup>(c.get()); g && g->enabled()) g->Apply();
  for (GameObject* ch : root->children()) ApplyLayout(ch);
}

void ApplyAllLayouts() {
  World* world = World::current();
  if (!world) return;
  std::vector<std::pair<int, LayoutGroup*>> byDepth;
  for (LayoutGroup* g : world->FindObjectsOfType<LayoutGroup>()) {
    int depth = 0;
    bool onCanvas = false;
    // The walk includes the group's own object and counts every ancestor, so a smaller depth means
    // nearer the root.
    for (GameObject* o = g->gameObject(); o; o = o->parent(), ++depth)
      onCanvas = onCanvas || o->GetComponent<Canvas>();
    if (onCanvas) byDepth.emplace_back(depth, g);
  }
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, g] : byDepth) g->Apply();
}
}  // namespace UI
