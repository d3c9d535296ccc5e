#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {
EventSystem* gCurrent = nullptr;
// Every live event system, oldest first.
std::vector<EventSystem*>& Live() {
  static std::vector<EventSystem*> live;
  return live;
}

void Collect(GameObject* o, std::vector<Graphic*>& out) {
  if (!o->activeInHierarchy()) return;
  for (const auto& c : o->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (GameObject* ch : o->children()) Collect(ch, out);
}

glm::vec2 NavigationInput() {
  glm::vec2 d{0.0f};
  if (Input::GetKey(Key::Left)) d.x -= 1;
  if (Input::GetKey(Key::Right)) d.x += 1;
  if (Input::GetKey(Key::Up)) d.y += 1;
  if (Input::GetKey(Key::Down)) d.y -= 1;
  for (const auto& c : Input::controllers()) {
    auto b = [&](PadButton x) { return c.buttons[static_cast<int>(x)]; };
    if (b(PadButton::DPadLeft)) d.x -= 1;
    if (b(PadButton::DPadRight)) d.x += 1;
    if (b(PadButton::DPadUp)) d.y += 1;
    if (b(PadButton::DPadDown)) d.y -= 1;
    float sx = c.axes[static_cast<int>(PadAxis::LeftX)],
          sy = c.axes[static_cast<int>(PadAxis::LeftY)];
    if (std::fabs(sx) > 0.5f) d.x += sx > 0 ? 1 : -1;
    if (std::fabs(sy) > 0.5f) d.y += sy > 0 ? -1 : 1;  // stick down is +
  }
  // One axis at a time: the stronger wins.
  if (std::fabs(d.x) >= std::fabs(d.y))
    d.y = 0;
  else
    d.x = 0;
  return glm::clamp(d, glm::vec2(-1), glm::vec2(1));
}

bool AnyPadButtonDown(PadButton b) {
  for (const auto& c : Input::controllers())
    if (Input::GetPadButtonDown(c.instanceId, b)) return true;
  return false;
}
}  // namespace

EventSystem::EventSystem() {
  Live().push_back(this);
}

EventSystem::~EventSystem() {
  std::erase(Live(), this);
  if (gCurrent == this) gCurrent = nullptr;
}

EventSystem* EventSystem::current() {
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

void EventSystem::SetSelected(Selectable* s) {
  if (s == selected_) return;
  Selectable* old = selected_;
  selected_ = s;
  if (old) {
    auto h = old->onDeselect;
    for (auto& f : h) f();
  }
  if (s) {
    auto h = s->onSelect;
    for (auto& f : h) f();
  }
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() {
  auto canvases = World::current()->FindObjectsOfType<Canvas>();
  // Only root canvases; nested ones are drawn with their parent.
  std::erase_if(canvases, [](Canvas* c) {
    GameObject* p = c->gameObject()->parent();
    return p && p->GetComponentInParent<Canvas>();
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  for (Canvas* c : canvases) Collect(c->gameObject(), out);
  return out;
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) const {
  glm::vec2 p{screenPoint.x, Screen::height() - screenPoint.y};
  auto graphics = GraphicsInDrawOrder();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget || !UI::EffectiveBlocksRaycasts(g->gameObject())) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (rt && rt->screenRect().Contains(p)) return g;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI() const {
  if (Raycast(Input::mousePosition())) return true;
  for (const auto& t : Input::touches())
    if (Raycast(t.position)) return true;
  return false;
}

void EventSystem::Update() {
  if (selected_ && (selected_->gameObject()->isDestroyed() || !selected_->isActiveAndEnabled()))
    selected_ = nullptr;
  if (pressed_ && pressed_->gameObject()->isDestroyed()) pressed_ = nullptr;

  // Pointer: press and release over the same element is a click.
  auto pointerSelectable = [&](glm::vec2 pos) -> Selectable* {
    Graphic* g = Raycast(pos);
    if (!g) return nullptr;
    auto* s = g->GetComponentInParent<Selectable>();
    return s && s->IsInteractable() ? s : nullptr;
  };
  auto release = [&](glm::vec2 pos) {
    Selectable* s = pointerSelectable(pos);
    if (s && s == pressed_) {
      SetSelected(s);
      s->OnPointerClick({pos.x, Screen::height() - pos.y});
    }
    pressed_ = nullptr;
  };
  if (Input::GetMouseButtonDown(0)) pressed_ = pointerSelectable(Input::mousePosition());
  if (Input::GetMouseButtonUp(0)) release(Input::mousePosition());
  for (const auto& t : Input::touches()) {
    if (t.phase == TouchPoint::Phase::Began) pressed_ = pointerSelectable(t.position);
    if (t.phase == TouchPoint::Phase::Ended) release(t.position);
  }

  if (!sendNavigationEvents) return;
  glm::vec2 dir = NavigationInput();
  bool fire = false;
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
  if (fire) {
    if (!selected_) {
      // The first move only shows where the focus is.
      auto all = World::current()->FindObjectsOfType<Selectable>();
      for (Selectable* s : all)
        if (s->IsInteractable()) {
          SetSelected(s);
          break;
        }
    } else if (!selected_->OnMove(dir)) {
      if (Selectable* next = selected_->FindSelectable(dir)) SetSelected(next);
    }
  }
  bool submit = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) ||
                AnyPadButtonDown(PadButton::A);
  if (submit && selected_ && selected_->IsInteractable()) selected_->OnSubmit();
  bool cancel = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::AppBack) ||
                AnyPadButtonDown(PadButton::B);
  if (cancel) {
    auto handlers = onCancel;
    for (auto& h : handlers) h();
  }
}
