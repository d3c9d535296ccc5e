/*
 * Turns a ScrollRect into a pager: the active children of its content are the pages, and the
 * content glides until the current one is centred in the view. ScrollTo and EnsureVisible mostly
 * set the aim, the page's centre or an explicit target_, and Update moves towards it. Each Update
 * lays out the content, rereads changed entries, handles wheel and drag, and only then eases the
 * position. Positions are anchoredPosition values in canvas units along a single axis.
 */
#include "platform/ui/SnappingPager.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

void SnappingPager::Awake() {
  if (!scroll) scroll = GetComponent<ScrollRect>();
}

bool SnappingPager::Horizontal() const {
  // A column needs vertical on and horizontal off; with both, neither or no scroll view, the pager
  // runs sideways.
  return !scroll || scroll->horizontal || !scroll->vertical;
}

float SnappingPager::Position() const {
  if (!scroll || !scroll->content) return 0.0f;
  return Horizontal() ? scroll->content->anchoredPosition.x : scroll->content->anchoredPosition.y;
}

void SnappingPager::SetPosition(float v) {
  if (!scroll || !scroll->content) return;
  (Horizontal() ? scroll->content->anchoredPosition.x : scroll->content->anchoredPosition.y) = v;
}

GameObject* SnappingPager::currentEntry() const {
  return page_ >= 0 && page_ < pageCount() ? pages_[page_] : nullptr;
}

void SnappingPager::SetPage(int page) {
  if (page == page_) return;
  // Stored before the listeners run, so they already see the new page, and one that asks for this
  // same page again stops at the check above.
  page_ = page;
  auto handlers = onPageChanged;
  for (auto& h : handlers) h(page_, currentEntry());
}

void SnappingPager::RebuildContent() {
  if (!scroll) scroll = GetComponent<ScrollRect>();
  pages_.clear();
  if (scroll && scroll->content) {
    // Pages are measured by their rectangles later, so the children are placed first.
    UI::ApplyLayout(scroll->content->gameObject());
    for (GameObject* ch : scroll->content->gameObject()->children())
      if (ch->activeSelf() && ch->GetComponent<RectTransform>()) pages_.push_back(ch);
  }
  // Set before SetPage, whose listeners may call ScrollTo; with the flag still false, that would
  // rebuild again.
  built_ = true;
  // Brings the index back into the list: page 5 of what are now 3 pages becomes 2, and an empty
  // list gives 0.
  int keep = std::clamp(page_, 0, std::max(0, pageCount() - 1));
  if (keep != page_) {
    SetPage(keep);
  } else if (pages_.empty()) {
    page_ = 0;
  }
}

float SnappingPager::OffsetOf(int page) const {
  // An unknown page yields the current position, so callers simply do not move.
  if (page < 0 || page >= pageCount() || !scroll) return Position();
  auto* view = scroll->GetComponent<RectTransform>();
  auto* rt = pages_[page]->GetComponent<RectTransform>();
  if (!view || !rt) return Position();
  // The gap between the two centres, added to the current position, is where the content must
  // stand. With the view centre at 400, the page centre at 1000, scale 2 and position -100, that
  // is -100 - 300 = -400.
  glm::vec2 d = view->screenRect().center() - rt->screenRect().center();
  return Position() + (Horizontal() ? d.x : d.y) / scroll->canvasScale();
}

int SnappingPager::PageOf(const GameObject* node) const {
  // Climbs from the node, so anything nested inside a page finds that page; null or an outside
  // node gives -1.
  for (; node; node = node->parent())
    for (int i = 0; i < pageCount(); ++i)
      if (pages_[i] == node) return i;
  return -1;
}

void SnappingPager::ScrollTo(int page, bool immediate) {
  if (!built_) RebuildContent();
  if (pages_.empty()) return;
  page = std::clamp(page, 0, pageCount() - 1);
  // Dropping the explicit target makes the page's centre the aim again, so without immediate
  // Update glides there.
  hasTarget_ = false;
  if (immediate) {
    if (scroll && scroll->content) UI::ApplyLayout(scroll->content->gameObject());
    // Moved before SetPage, so listeners find the content already in place.
    SetPosition(OffsetOf(page));
  }
  SetPage(page);
}

void SnappingPager::ScrollToNode(const GameObject* node, bool immediate) {
  if (!built_) RebuildContent();
  int p = PageOf(node);
  if (p >= 0) ScrollTo(p, immediate);
}

void SnappingPager::EnsureVisible(const GameObject* node, bool immediately, bool scrollEntirePage) {
  if (!built_) RebuildContent();
  if (!node || !scroll || PageOf(node) < 0) return;
  auto* view = scroll->GetComponent<RectTransform>();
  auto* rt = node->GetComponent<RectTransform>();
  if (!view || !rt) return;
  Rect v = view->screenRect(), t = rt->screenRect();
  bool h = Horizontal();
  float lo = h ? t.x : t.y, hi = h ? t.x + t.width : t.y + t.height;
  float vlo = h ? v.x : v.y, vhi = h ? v.x + v.width : v.y + v.height;
  // Half a pixel of tolerance keeps rounding from starting a scroll.
  if (lo >= vlo - 0.5f && hi <= vhi + 0.5f) return;  // already in view
  if (scrollEntirePage) {
    ScrollToNode(node, immediately);
    return;
  }
  // Moves just enough to bring the outlying edge in: a node at 900 to 1000 in a view of 0 to 800
  // shifts by -200 pixels.
  float shift = lo < vlo ? vlo - lo : vhi - hi;  // pixels
  target_ = Position() + shift / scroll->canvasScale();
  hasTarget_ = true;
  if (immediately) SetPosition(target_);
  // The page is the one nearest the centre there.
  int best = page_;
  float bestD = 1e30f;
  for (int i = 0; i < pageCount(); ++i) {
    // Position() cancels out, leaving the distance from each page's centred position to the
    // target.
    float d = std::fabs(OffsetOf(i) - Position() - (target_ - Position()));
    if (d < bestD) bestD = d, best = i;
  }
  // ScrollTo would clear the target just set, so only the page number changes here.
  SetPage(best);
}

bool SnappingPager::settled() const {
  float target = hasTarget_ ? target_ : OffsetOf(page_);
  return std::fabs(target - Position()) < 0.5f;
}

void SnappingPager::Update() {
  if (!scroll) scroll = GetComponent<ScrollRect>();
  if (!scroll || !scroll->content) return;
  UI::ApplyLayout(scroll->content->gameObject());
  // Entries added or removed: read them again.
  std::size_t active = 0;
  bool same = built_;
  for (GameObject* ch : scroll->content->gameObject()->children())
    if (ch->activeSelf() && ch->GetComponent<RectTransform>()) {
      // Compared in order, so a swapped or replaced entry counts as a change; the size check after
      // the loop catches entries removed from the end.
      if (active >= pages_.size() || pages_[active] != ch) same = false;
      ++active;
    }
  // Read before RebuildContent, which sets built_.
  bool first = !built_;
  if (!same || active != pages_.size()) RebuildContent();
  if (pages_.empty()) return;
  // The first time it has pages, the pager shows its page at once.
  if (first && !hasTarget_) SetPosition(OffsetOf(page_));

  // The wheel over the view turns pages.
  if (float w = Input::mouseWheel(); w != 0.0f) {
    glm::vec2 m = Input::mousePosition();
    auto* view = scroll->GetComponent<RectTransform>();
    if (view && view->screenRect().Contains({m.x, Screen::height() - m.y}))
      ScrollTo(page_ + (w > 0 ? -1 : 1), false);
  }
  if (scroll->dragging()) {
    // After the drag the pager aims at a page again, not at a target from before it.
    hasTarget_ = false;
    return;  // the pointer has it
  }
  // Comparing counts notices a drag even when it began and ended between two updates.
  if (scroll->dragsEnded() != dragsSeen_) {
    // Let go: the nearest page, or the next one in the drag's direction after a clear pull.
    dragsSeen_ = scroll->dragsEnded();
    int best = page_;
    float bestD = 1e30f;
    for (int i = 0; i < pageCount(); ++i) {
      float d = std::fabs(OffsetOf(i) - Position());
      if (d < bestD) bestD = d, best = i;
    }
    // A pull of a fifth of the page turns it, short of the halfway point too.
    glm::vec2 from = scroll->dragStartPosition();
    float moved = Position() - (Horizontal() ? from.x : from.y);
    float pageSize = 0.0f;
    if (auto* rt = pages_[page_]->GetComponent<RectTransform>()) {
      Rect r = rt->screenRect();
      pageSize = (Horizontal() ? r.width : r.height) / scroll->canvasScale();
    }
    // Content pulled left (or up, in a column) brings the next page.
    bool forward = Horizontal() ? moved < 0 : moved > 0;
    // On a page 500 units wide, a pull of 120 passes the mark of 100 and turns the page though the
    // old one is still nearest. When another page is already nearest, nothing is added.
    if (best == page_ && std::fabs(moved) > 0.2f * pageSize) best += forward ? 1 : -1;
    ScrollTo(std::clamp(best, 0, pageCount() - 1), false);
  }
  float target = hasTarget_ ? target_ : OffsetOf(page_);
  float p = Position();
  // The share of the gap closed depends on elapsed time, not on frame rate: a snapSpeed of 10 over
  // 0.1 seconds covers about 63%.
  float t = 1.0f - std::exp(-snapSpeed * Time::unscaledDeltaTime());
  p += (target - p) * t;
  // The easing alone only approaches the target; the last half unit is jumped, matching the limit
  // in settled().
  if (std::fabs(target - p) < 0.5f) p = target;
  SetPosition(p);
}
