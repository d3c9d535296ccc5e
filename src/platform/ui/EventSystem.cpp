/*
 * Turns mouse, touch and UI commands into focus changes, clicks, drags and page turns. Update
 * drops pointers to destroyed widgets, applies layouts, feeds the pointer handlers, then handles
 * the frame's command and finally gives every selectable its visual state. PointerDown,
 * PointerMove and PointerUp share pressed_, dragScroll_ and dragging_ to tell a click from a
 * scroll; Navigate and TurnPages move selected_. Pointer positions have y down while screen
 * rectangles have y up, so y is flipped before hit tests.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"

namespace {
// A cache over Live(): current() fills it, and both OnDestroy and the destructor clear it so it
// cannot dangle.
EventSystem* gCurrent = nullptr;
std::function<UiCommand()>& Source() {
  static std::function<UiCommand()> source;
  return source;
}
// Every live event system, oldest first.
std::vector<EventSystem*>& Live() {
  static std::vector<EventSystem*> live;
  return live;
}

void Collect(GameObject* o, std::vector<Graphic*>& out) {
  // An inactive object hides its whole subtree. Parents are added before their children, which
  // gives the drawing order that Raycast walks backwards.
  if (!o->activeInHierarchy()) return;
  for (const auto& c : o->components())
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled()) out.push_back(g);
  for (GameObject* ch : o->children()) Collect(ch, out);
}

// Outside a clipping scroll view above it, a point hits nothing.
bool InsideClips(const GameObject* o, glm::vec2 p) {
  // Starts at the parent, so a scroll view's own graphic is not clipped by itself. With nested
  // views the point must lie inside each of them.
  for (const GameObject* a = o->parent(); a; a = a->parent())
    if (auto* sr = a->GetComponent<ScrollRect>(); sr && sr->clipContent && sr->enabled())
      if (auto* rt = a->GetComponent<RectTransform>(); rt && !rt->screenRect().Contains(p))
        return false;
  return true;
}

// A dominant axis: diagonal sticks move along the stronger one.
glm::vec2 OneAxis(glm::vec2 d) {
  glm::vec2 out{0.0f};
  // Below 0.5 on both axes counts as no direction. (0.6, -0.8) becomes (0, -1); a tie goes to x.
  if (std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f) return out;
  if (std::fabs(d.x) >= std::fabs(d.y))
    out.x = d.x > 0 ? 1.0f : -1.0f;
  else
    out.y = d.y > 0 ? 1.0f : -1.0f;
  return out;
}
}  // namespace

EventSystem::EventSystem() {
  Live().push_back(this);
}

EventSystem::~EventSystem() {
  std::erase(Live(), this);
  if (gCurrent == this) gCurrent = nullptr;
}

void EventSystem::SetCommandSource(std::function<UiCommand()> source) {
  Source() = std::move(source);
}

EventSystem* EventSystem::current() {
  // The cached system stays current until its object is destroyed; only a new search asks whether
  // it is active and enabled.
  if (gCurrent && !gCurrent->gameObject()->isDestroyed()) return gCurrent;
  gCurrent = nullptr;
  for (EventSystem* es : Live())
    if (es->gameObject() && !es->gameObject()->isDestroyed() && es->isActiveAndEnabled())
      return gCurrent = es;
  return nullptr;
}

void EventSystem::OnDestroy() {
  if (gCurrent == this) gCurrent = nullptr;
}

void EventSystem::Forget(const Component* widget) {
  if (!widget) return;
  if (selected_ == widget) selected_ = nullptr;
  if (pressed_ == widget) pressed_ = nullptr;
  if (hovered_ == widget) hovered_ = nullptr;
  if (dragScroll_ == widget) {
    dragScroll_ = nullptr;
    dragging_ = false;
  }
}

void EventSystem::SetSelected(Selectable* s) {
  if (s == selected_) return;
  Selectable* old = selected_;
  // Assigned before any callback, so handlers that ask for the selection already see the new one.
  selected_ = s;
  if (old) old->OnFocusLost();
  if (old) {
    // Handlers run from a copy, as one of them may change the list while it is being walked. The
    // same goes for onSelect below.
    auto h = old->onDeselect;
    for (auto& f : h) f();
  }
  if (s) {
    auto h = s->onSelect;
    for (auto& f : h) f();
  }
}

std::vector<Canvas*> EventSystem::RootCanvases() {
  auto canvases = World::current()->FindObjectsOfType<Canvas>();
  // Only root canvases; nested ones are drawn with their parent.
  std::erase_if(canvases, [](Canvas* c) {
    GameObject* p = c->gameObject()->parent();
    return p && p->GetComponentInParent<Canvas>();
  });
  // A stable sort keeps canvases of equal sortingOrder in the order they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() {
  std::vector<Graphic*> out;
  for (Canvas* c : RootCanvases()) Collect(c->gameObject(), out);
  return out;
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) const {
  // With a height of 1080, a pointer at y 100 from the top becomes 980 from the bottom.
  glm::vec2 p{screenPoint.x, Screen::height() - screenPoint.y};
  auto graphics = GraphicsInDrawOrder();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    // A graphic that takes no pointer input is passed over, so the point can still hit something
    // below it.
    if (!g->raycastTarget || !UI::EffectiveBlocksRaycasts(g->gameObject())) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (rt && rt->screenRect().Contains(p) && InsideClips(g->gameObject(), p)) return g;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI() const {
  if (Raycast(Input::mousePosition())) return true;
  for (const auto& t : Input::touches())
    if (Raycast(t.position)) return true;
  return false;
}

// ---- pointer ------------------------------------------------------------------

void EventSystem::PointerDown(glm::vec2 pos) {
  pressPos_ = lastPos_ = pos;
  dragging_ = false;
  pressed_ = nullptr;
  dragScroll_ = nullptr;
  Graphic* g = Raycast(pos);
  // A press on nothing leaves the current selection alone.
  if (!g) return;
  if (auto* s = g->GetComponentInParent<Selectable>(); s && s->IsInteractable()) pressed_ = s;
  // A slider's knob goes where it is pressed, and follows from there.
  if (pressed_ && pressed_->TakesPointerDrag()) {
    SetSelected(pressed_);
    pressed_->OnPointerDrag({pos.x, Screen::height() - pos.y});
  }
  // Both pressed_ and dragScroll_ may be set, as for a button in a list; the travel until release
  // decides which one gets the gesture.
  dragScroll_ = g->GetComponentInParent<ScrollRect>();
  if (dragScroll_ && !UI::EffectiveInteractable(dragScroll_->gameObject())) dragScroll_ = nullptr;
}

void EventSystem::PointerMove(glm::vec2 pos) {
  glm::vec2 delta{pos.x - lastPos_.x, lastPos_.y - pos.y};  // y up
  lastPos_ = pos;
  // A widget that follows the pointer keeps the whole gesture, so a scroll view around it does not
  // start dragging.
  if (pressed_ && pressed_->TakesPointerDrag()) {
    pressed_->OnPointerDrag({pos.x, Screen::height() - pos.y});
    return;
  }
  if (!dragScroll_) return;
  if (!dragging_ && glm::length(pos - pressPos_) >= dragThreshold) {
    dragging_ = true;
    pressed_ = nullptr;  // a drag is not a click
    dragScroll_->BeginDrag();
    // The first step covers all travel since the press, so the content does not lag by the
    // threshold. Pressed at y 100 and now at 113, the step is -13 even if the last move was only 5
    // pixels.
    delta = {pos.x - pressPos_.x, pressPos_.y - pos.y};
  }
  if (dragging_) dragScroll_->Drag(delta);
}

void EventSystem::PointerUp(glm::vec2 pos) {
  if (dragging_ && dragScroll_) dragScroll_->EndDrag();
  if (!dragging_ && pressed_) {
    Graphic* g = Raycast(pos);
    auto* s = g ? g->GetComponentInParent<Selectable>() : nullptr;
    // A click needs the release over the same selectable as the press; sliding off before letting
    // go cancels it.
    if (s == pressed_ && s->IsInteractable()) {
      SetSelected(s);
      s->OnPointerClick({pos.x, Screen::height() - pos.y});
    }
  }
  pressed_ = nullptr;
  dragScroll_ = nullptr;
  dragging_ = false;
}

// ---- focus ----------------------------------------------------------------------

void EventSystem::ShowSelected() {
  if (!selected_) return;
  // Inside a pager: turn to the focused entry's page; inside a list: scroll to it.
  for (GameObject* a = selected_->gameObject()->parent(); a; a = a->parent()) {
    // Only the nearest pager or scroll view is adjusted, and on an object with both the pager
    // wins.
    if (auto* pager = a->GetComponent<SnappingPager>()) {
      pager->EnsureVisible(selected_->gameObject(), false, true);
      return;
    }
    if (auto* sr = a->GetComponent<ScrollRect>()) {
      sr->EnsureVisible(selected_->GetComponent<RectTransform>());
      return;
    }
  }
}

void EventSystem::Navigate(const UiCommand& cmd) {
  glm::vec2 dir = OneAxis(cmd.move);
  bool fire = false;
  // A new direction fires at once and restarts the timer. With the default delay and rate, a held
  // direction fires at 0, then from about 0.4, 0.52 and 0.64 s. Unscaled time keeps this working
  // while the game is paused.
  if (dir != heldDir_) {
    heldDir_ = dir;
    holdTime_ = 0.0f;
    nextRepeat_ = repeatDelay;
    fire = dir != glm::vec2(0.0f);
  } else if (dir != glm::vec2(0.0f)) {
    holdTime_ += Time::unscaledDeltaTime();
    if (holdTime_ >= nextRepeat_) {
      fire = true;
      nextRepeat_ += repeatRate;
    }
  }
  if (!fire) return;
  if (!selected_ || !selected_->IsInteractable()) {
    // The first move only shows where the focus is: the top-left element.
    Selectable* first = nullptr;
    float best = 1e30f;
    for (Selectable* s : World::current()->FindObjectsOfType<Selectable>()) {
      if (!s->IsInteractable() || s->navigation == Selectable::Navigation::None) continue;
      auto* rt = s->GetComponent<RectTransform>();
      if (!rt) continue;
      Rect r = rt->screenRect();
      // The lowest score wins, and height counts four times as much as x. An element at x 100 with
      // its top at 900 scores -3500; one at x 300 with its top at 1000 scores -3700 and is chosen.
      float score = r.x - (r.y + r.height) * 4.0f;
      if (score < best) best = score, first = s;
    }
    if (first) SetSelected(first);
  } else if (!selected_->OnMove(dir)) {
    if (Selectable* next = selected_->FindSelectable(dir)) SetSelected(next);
  }
  ShowSelected();
}

void EventSystem::TurnPages(const UiCommand& cmd) {
  if (!cmd.scrollLeft && !cmd.scrollRight) return;
  // The pager around the focus, else the topmost one that takes commands.
  SnappingPager* pager = nullptr;
  if (selected_) pager = selected_->GetComponentInParent<SnappingPager>();
  if (!pager) {
    for (SnappingPager* p : World::current()->FindObjectsOfType<SnappingPager>())
      if (p->respondToScrollCommands && UI::EffectiveInteractable(p->gameObject())) pager = p;
  }
  if (!pager || !UI::EffectiveInteractable(pager->gameObject())) return;
  // Remembered to tell whether the page really changed and whether the focus was on the page just
  // left.
  int before = pager->currentPage();
  if (cmd.scrollLeft) pager->Previous();
  if (cmd.scrollRight) pager->Next();
  // The focus follows into the new page when it was on the old one.
  if (pager->currentPage() != before && selected_ &&
      pager->PageOf(selected_->gameObject()) == before) {
    if (GameObject* entry = pager->currentEntry())
      for (Selectable* s : entry->GetComponentsInChildren<Selectable>())
        if (s->IsInteractable()) {
          SetSelected(s);
          break;
        }
  }
}

void EventSystem::Update() {
  // Stale pointers go first, since everything below may call through them.
  if (selected_ && (selected_->gameObject()->isDestroyed() || !selected_->isActiveAndEnabled()))
    selected_ = nullptr;
  if (pressed_ && pressed_->gameObject()->isDestroyed()) pressed_ = nullptr;
  if (dragScroll_ && dragScroll_->gameObject()->isDestroyed()) dragScroll_ = nullptr;
  // Layouts run before the pointer code so that hit tests use this frame's rectangles.
  UI::ApplyAllLayouts();

  // Pointer: mouse, or the first touch.
  if (Input::GetMouseButtonDown(0))
    PointerDown(Input::mousePosition());
  else if (Input::GetMouseButton(0) && Input::mousePosition() != lastPos_)
    PointerMove(Input::mousePosition());
  // Tested apart from the press above, so a press and release within one frame still make a click.
  if (Input::GetMouseButtonUp(0)) PointerUp(Input::mousePosition());
  for (const auto& t : Input::touches()) {
    // Only one finger is followed; others are ignored until it lifts and touchId_ returns to -1.
    if (t.phase == TouchPoint::Phase::Began && touchId_ < 0) {
      touchId_ = t.id;
      PointerDown(t.position);
    } else if (t.id == touchId_ && t.phase == TouchPoint::Phase::Moved) {
      PointerMove(t.position);
    } else if (t.id == touchId_ &&
               (t.phase == TouchPoint::Phase::Ended || t.phase == TouchPoint::Phase::Canceled)) {
      PointerUp(t.position);
      touchId_ = -1;
    }
  }
  // If the followed finger is gone from the list without an end phase, its id is released so the
  // next touch can begin.
  if (touchId_ >= 0 && std::none_of(Input::touches().begin(), Input::touches().end(),
                                    [&](const TouchPoint& t) { return t.id == touchId_; }))
    touchId_ = -1;
  // Nothing is hovered while the pointer is outside the window.
  Graphic* over = Input::mouseInside() ? Raycast(Input::mousePosition()) : nullptr;
  hovered_ = over ? over->GetComponentInParent<Selectable>() : nullptr;

  command_ = Source() ? Source()() : UiCommand::FromDevices();
  // Read once before the widget handles the command, so a command that ends the capture is not
  // also used for navigation or submit.
  bool captured = selected_ && selected_->CapturesInput();
  if (captured) selected_->OnCapturedInput(command_);
  if (sendNavigationEvents && !captured) {
    // Navigation comes before submit, so a move and a submit in one frame act on the newly focused
    // element.
    Navigate(command_);
    if (command_.submit && selected_ && selected_->IsInteractable()) selected_->OnSubmit();
    TurnPages(command_);
    if (command_.cancel) {
      // Copied because a back action may add or remove handlers.
      auto handlers = onCancel;
      for (auto& h : handlers) h();
    }
  }
  // Comes last so the visuals reflect every change made above in the same frame.
  for (Selectable* s : World::current()->FindObjectsOfType<Selectable>())
    s->ApplyState(s == selected_, s == hovered_, s == pressed_);
}
