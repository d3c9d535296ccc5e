#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && UI::EffectiveInteractable(gameObject());
}

Selectable* Selectable::FindSelectable(glm::vec2 dir) const {
  if (navigation == Navigation::None) return nullptr;
  if (navigation == Navigation::Explicit) {
    Selectable* s = dir.y > 0.5f ? selectOnUp : dir.y < -0.5f ? selectOnDown : dir.x < 0 ? selectOnLeft : selectOnRight;
    return s && s->IsInteractable() ? s : nullptr;
  }
  if (navigation == Navigation::Horizontal && std::fabs(dir.x) < 0.5f) return nullptr;
  if (navigation == Navigation::Vertical && std::fabs(dir.y) < 0.5f) return nullptr;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return nullptr;
  glm::vec2 from = rt->screenRect().center();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : World::current()->FindObjectsOfType<Selectable>()) {
    if (s == this || !s->IsInteractable() || s->navigation == Navigation::None) continue;
    auto* ort = s->GetComponent<RectTransform>();
    if (!ort) continue;
    glm::vec2 d = ort->screenRect().center() - from;
    float along = glm::dot(d, dir);
    if (along <= 1.0f) continue;
    // Prefer what lies straight ahead over what is merely close.
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelected(this);
}

void Button::OnSubmit() {
  if (!IsInteractable()) return;
  auto handlers = onClick;  // a handler may change the list
  for (auto& h : handlers) h();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  auto handlers = onValueChanged;
  for (auto& h : handlers) h(on);
}

void Slider::SetValue(float v) {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  auto handlers = onValueChanged;
  for (auto& h : handlers) h(v);
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

bool Slider::OnMove(glm::vec2 dir) {
  if (std::fabs(dir.x) < 0.5f || !IsInteractable()) return false;
  float delta = wholeNumbers ? 1.0f : step * (maxValue - minValue);
  SetValue(value_ + (dir.x > 0 ? delta : -delta));
  return true;
}

void Slider::OnPointerClick(glm::vec2 point) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  if (r.width <= 0) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f));
}

void InputField::OnSubmit() {
  isFocused = !isFocused;
  if (!isFocused) {
    auto handlers = onEndEdit;
    for (auto& h : handlers) h(text);
  }
}

void InputField::Update() {
  if (!isFocused) return;
  bool changed = false;
  const std::string& typed = Input::inputString();
  for (char c : typed) {
    if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) break;
    text.push_back(c);
    changed = true;
  }
  if (Input::GetKeyDown(Key::Backspace) && !text.empty()) {
    // Remove one whole UTF-8 character.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    changed = true;
  }
  if (textComponent) textComponent->text = text;
  if (changed) {
    auto handlers = onValueChanged;
    for (auto& h : handlers) h(text);
  }
}
