/*
 * Gives focusable elements their behaviour: finding a neighbour, tinting by state, and turning
 * submit, move, pointer and typed input into changed values. Input handlers such as
 * Button::OnSubmit and Slider::OnMove check IsInteractable first; setters store the value, refresh
 * what is shown and then call the listeners from a copied list. The input field stores UTF-8 but
 * counts its caret and limit in characters, so ByteOf and CharCount translate between the two.
 * During editing, OnCapturedInput gathers one frame's keys for Edit, which changes the text and
 * ends editing last.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && UI::EffectiveInteractable(gameObject());
}

Selectable* Selectable::FindSelectable(glm::vec2 dir) const {
  if (navigation == Navigation::None) return nullptr;
  if (navigation == Navigation::Explicit) {
    // Vertical is decided first, so a diagonal such as (0.7, 0.7) goes up. An explicit link is
    // followed even to an element whose own navigation is None; it only has to be interactable.
    Selectable* s = dir.y > 0.5f    ? selectOnUp
                    : dir.y < -0.5f ? selectOnDown
                    : dir.x < 0     ? selectOnLeft
                                    : selectOnRight;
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
    // Drops whatever lies behind, level with the element or within a pixel ahead, so a move to the
    // right cannot pick something straight above.
    if (along <= 1.0f) continue;
    // Prefer what lies straight ahead over what is merely close.
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Sideways distance counts double. Moving right, an element 100 pixels straight ahead scores
    // 100, while one 60 ahead and 40 aside scores 60 + 80 = 140 and loses, though it is nearer.
    float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelected(this);
}

void Selectable::ApplyState(bool focused, bool hovered, bool pressed) {
  if (!targetGraphic) return;
  // The order is the precedence: disabled beats everything, and a focused element under the
  // pointer shows selectedColor, not highlightedColor.
  targetGraphic->tint = !IsInteractable() ? disabledColor
                        : pressed         ? pressedColor
                        : focused         ? selectedColor
                        : hovered         ? highlightedColor
                                          : normalColor;
}

void Button::OnSubmit() {
  if (!IsInteractable()) return;
  auto handlers = onClick;  // a handler may change the list
  for (auto& h : handlers) h();
}

void Toggle::SetIsOn(bool on) {
  // An unchanged value returns here, so a listener that sets the same state again does not start
  // an endless round of calls.
  if (on == isOn) return;
  isOn = on;
  if (graphic) graphic->setEnabled(isOn);
  auto handlers = onValueChanged;
  for (auto& h : handlers) h(on);
}

void Toggle::Update() {
  // isOn is a public field and may be written without SetIsOn; this brings the tick back in line,
  // without telling the listeners.
  if (graphic && graphic->enabled() != isOn) graphic->setEnabled(isOn);
}

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) return value_;  // a broken reading keeps the value
  // Ordering the limits first lets a slider run backwards, with minValue above maxValue;
  // std::clamp requires its lower bound not to exceed the upper.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  // Compared after clamping, so pushing against a limit, or a reading that is not finite, calls no
  // listeners.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  auto handlers = onValueChanged;
  for (auto& h : handlers) h(v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A reversed range works too: from 10 to 0, the value 7 gives
  // -3 / -10 = 0.3.
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::UpdateVisuals() {
  // Clamped again because the public limits can change after the value was stored, leaving it
  // outside them.
  float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
  if (fillRect) {
    fillRect->anchorMin = {0.0f, 0.0f};
    // The anchors do the sizing: at 0.3 the fill covers the left 30% of its parent, and with
    // sizeDelta at zero it follows any resize.
    fillRect->anchorMax = {n, 1.0f};
    fillRect->sizeDelta = {0.0f, 0.0f};
    fillRect->anchoredPosition = {0.0f, 0.0f};
  }
  if (handleRect) {
    handleRect->anchorMin = {n, 0.5f};
    handleRect->anchorMax = {n, 0.5f};
    // Only x is reset; the handle keeps its own vertical offset and size.
    handleRect->anchoredPosition.x = 0.0f;
  }
}

void Slider::Update() {
  UpdateVisuals();
}

bool Slider::OnMove(glm::vec2 dir) {
  if (std::fabs(dir.x) < 0.5f || !IsInteractable()) return false;
  // With step 0.1, a range of 0 to 50 moves by 5 a press; whole numbers move by 1 whatever the
  // step.
  float delta = wholeNumbers ? 1.0f : step * (maxValue - minValue);
  SetValue(value_ + (dir.x > 0 ? delta : -delta));
  return true;
}

void Slider::OnPointerClick(glm::vec2 point) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  Rect r = rt->screenRect();
  if (r.width <= 0) return;
  // The pointer's share of the width becomes the value: at x 150 over a rectangle from 100 to 300
  // it is 0.25. Drags come here too, and past either end the value stays at the limit.
  SetValue(minValue + (maxValue - minValue) * std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f));
}

// ---- input field --------------------------------------------------------------

namespace {
// Byte offset of character `index` (the end when past it).
std::size_t ByteOf(const std::string& s, int index) {
  // Each turn steps over one lead byte and its continuation bytes (10xxxxxx), so the result never
  // falls inside a character. In "aéb", index 2 is byte 3, as é takes two.
  std::size_t i = 0;
  for (int n = 0; n < index && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

int CharCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The typed text as whole, valid characters; control characters dropped.
std::vector<std::string> Characters(const std::string& typed) {
  std::vector<std::string> out;
  std::u32string cps = DecodeUiText(typed);
  for (char32_t c : cps) {
    // Surrogates have no valid UTF-8 form, and U+FFFD is the replacement character for input that
    // could not be decoded.
    if (c < 0x20 || c == 0x7F || c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF)) continue;
    std::string e;
    if (c < 0x80) {
      e.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // The lead byte carries the top bits and each following byte six more: é, U+00E9, becomes C3
      // A9.
      e.push_back(static_cast<char>(0xC0 | (c >> 6)));
      e.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      e.push_back(static_cast<char>(0xE0 | (c >> 12)));
      e.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      e.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      e.push_back(static_cast<char>(0xF0 | (c >> 18)));
      e.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      e.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      e.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool AnyPadButtonDown(PadButton b) {
  for (const auto& c : Input::controllers())
    if (Input::GetPadButtonDown(c.instanceId, b)) return true;
  return false;
}
}  // namespace

void InputField::SetCaretPosition(int index) {
  caret_ = std::clamp(index, 0, CharCount(text));
  blink_ = 0.0f;
  Show();
}

void InputField::ActivateInputField() {
  if (editing_ || !IsInteractable()) return;
  editing_ = true;
  toggledFrame_ = Time::frameCount();
  Input::SetTextInputActive(true);
  caret_ = CharCount(text);
  blink_ = 0.0f;
  Show();
}

void InputField::DeactivateInputField() {
  if (!editing_) return;
  // Cleared before the listeners run, so one that calls DeactivateInputField again returns at once
  // instead of ending the edit twice.
  editing_ = false;
  toggledFrame_ = Time::frameCount();
  Input::SetTextInputActive(false);
  Show();
  auto handlers = onEndEdit;
  for (auto& h : handlers) h(text);
}

void InputField::OnSubmit() {
  // The press that just ended editing can arrive here as a submit in the same frame, and would
  // start editing again.
  if (toggledFrame_ == Time::frameCount()) return;
  if (editing_)
    DeactivateInputField();
  else
    ActivateInputField();
}

bool InputField::CapturesInput() const {
  return editing_ || toggledFrame_ == Time::frameCount();
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text.clear();
  for (const std::string& c : Characters(t)) {
    if (characterLimit > 0 && CharCount(text) >= characterLimit) break;
    text += c;
  }
  // The caret keeps its index when the new text is long enough, otherwise it moves back to the
  // end.
  caret_ = std::min(caret_, CharCount(text));
  Show();
}

// Applies one frame in a fixed order: typed characters, deletions, caret moves, listeners, finish.
// Listeners of onValueChanged thus hear of the last characters before onEndEdit fires.
void InputField::Edit(const std::string& typed, const Keys& keys) {
  if (!editing_) return;
  bool changed = false;
  int count = CharCount(text);
  for (const std::string& c : Characters(typed)) {
    if (characterLimit > 0 && count >= characterLimit) break;
    text.insert(ByteOf(text, caret_), c);
    ++caret_;
    ++count;
    changed = true;
  }
  if (keys.backspace && caret_ > 0) {
    // Both ends are converted to bytes so a whole character goes: in "aéb" with the caret at 2,
    // bytes 1 and 2 are erased and the caret becomes 1.
    std::size_t from = ByteOf(text, caret_ - 1), to = ByteOf(text, caret_);
    text.erase(from, to - from);
    --caret_;
    changed = true;
  }
  if (keys.del && caret_ < CharCount(text)) {
    std::size_t from = ByteOf(text, caret_), to = ByteOf(text, caret_ + 1);
    text.erase(from, to - from);
    changed = true;
  }
  if (keys.left) caret_ = std::max(0, caret_ - 1);
  if (keys.right) caret_ = std::min(CharCount(text), caret_ + 1);
  if (keys.home) caret_ = 0;
  if (keys.end) caret_ = CharCount(text);
  // Restarting the blink keeps the caret visible while the user types or moves it.
  if (keys.left || keys.right || keys.home || keys.end || changed) blink_ = 0.0f;
  Show();
  if (changed) {
    auto handlers = onValueChanged;
    for (auto& h : handlers) h(text);
  }
  if (keys.finish) DeactivateInputField();
}

void InputField::Show() {
  if (textComponent) {
    textComponent->text = text;
    // The caret shows in the first half of each blink: at rate 2, 0.3 seconds gives 0.6, so it is
    // hidden. The floor of 0.01 keeps the phase advancing for a zero or negative rate.
    bool on = editing_ && std::fmod(blink_ * std::max(caretBlinkRate, 0.01f), 1.0f) < 0.5f;
    textComponent->caret = on ? caret_ : -1;
  }
  if (placeholder) placeholder->setEnabled(text.empty() && !editing_);
}

void InputField::OnCapturedInput(const UiCommand& command) {
  if (!editing_) return;
  // Editing takes the keyboard directly: typed text, not bindings.
  Keys k;
  k.backspace = Input::GetKeyDown(Key::Backspace);
  k.del = Input::GetKeyDown(Key::Delete);
  k.left = Input::GetKeyDown(Key::Left);
  k.right = Input::GetKeyDown(Key::Right);
  k.home = Input::GetKeyDown(Key::Home);
  k.end = Input::GetKeyDown(Key::End);
  k.finish = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) ||
             Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Tab) ||
             AnyPadButtonDown(PadButton::A) || AnyPadButtonDown(PadButton::B);
  // The Return or pad button that opened the field is still down-this-frame here. Typed text from
  // that frame is kept.
  if (toggledFrame_ == Time::frameCount()) k.finish = false;
  Edit(command.text, k);
}

void InputField::Update() {
  // An element made non-interactable during editing would otherwise go on holding the keyboard.
  if (editing_ && !IsInteractable()) DeactivateInputField();
  if (editing_) blink_ += Time::unscaledDeltaTime();
  Show();
}

void Selectable::OnDestroy() {
  // A dialog's button goes with the dialog; the focus must not point at it after.
  if (EventSystem* events = EventSystem::current()) events->Forget(this);
}
