#pragma once
// Elements that take the focus: buttons, sliders, toggles, input fields.
// Navigation moves the focus between them with arrows, d-pad or stick.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiCommand.h"

class Selectable : public Component {
 public:
  enum class Navigation { None, Horizontal, Vertical, Automatic, Explicit };
  bool interactable = true;
  Navigation navigation = Navigation::Automatic;
  Selectable* selectOnUp = nullptr;
  Selectable* selectOnDown = nullptr;
  Selectable* selectOnLeft = nullptr;
  Selectable* selectOnRight = nullptr;
  // Tinted by the state; its colour stays as set.
  Graphic* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f}, highlightedColor{0.9f, 0.9f, 0.9f, 1.0f},
      pressedColor{0.75f, 0.75f, 0.75f, 1.0f}, selectedColor{1.0f},
      disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  std::vector<std::function<void()>> onSelect, onDeselect;

  bool IsInteractable() const;
  // The neighbour in a direction (x, y with y up), or nullptr.
  Selectable* FindSelectable(glm::vec2 dir) const;
  void Select();
  // Without a target graphic, the element's own graphic is tinted.
  void Awake() override;
  void OnDestroy() override;
  // Sets the target graphic's tint from the state.
  void ApplyState(bool focused, bool hovered, bool pressed);
  virtual void OnSubmit() {}
  virtual void OnPointerClick(glm::vec2 /*screenPoint*/) { OnSubmit(); }
  // Pointer held down on the element and moved (pixels, origin bottom left).
  virtual void OnPointerDrag(glm::vec2 /*screenPoint*/) {}
  virtual bool TakesPointerDrag() const { return false; }
  // Left/right on a focused slider changes its value instead of moving the focus.
  virtual bool OnMove(glm::vec2 /*dir*/) { return false; }
  // True while the element takes the keyboard for itself (an input field being edited).
  virtual bool CapturesInput() const { return false; }
  // While it captures input, the event system hands it the frame's command.
  virtual void OnCapturedInput(const UiCommand& /*command*/) {}
  // The focus went elsewhere.
  virtual void OnFocusLost() {}
};

class Button : public Selectable {
 public:
  // The submit event: a click, a tap, or submit while focused.
  std::vector<std::function<void()>> onClick;
  void OnSubmit() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }
};

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Graphic* graphic = nullptr;  // the tick, shown while on
  std::vector<std::function<void(bool)>> onValueChanged;
  void SetIsOn(bool on);
  void OnSubmit() override { SetIsOn(!isOn); }
  void Update() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Toggle>(*this); }
};

class RectTransform;

class Slider : public Selectable {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  float step = 0.1f;                    // per key press, as a share of the range
  RectTransform* fillRect = nullptr;    // stretched from the left to the value
  RectTransform* handleRect = nullptr;  // stands at the value
  std::vector<std::function<void(float)>> onValueChanged;
  float value() const { return value_; }
  void SetValue(float v);
  // Sets the value without telling the listeners (loading a setting).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  bool OnMove(glm::vec2 dir) override;
  void OnPointerClick(glm::vec2 screenPoint) override;
  void OnPointerDrag(glm::vec2 screenPoint) override { OnPointerClick(screenPoint); }
  bool TakesPointerDrag() const override { return true; }
  void Update() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  float value_ = 0.0f;
};

class InputField : public Selectable {
 public:
  std::string text;        // UTF-8
  int characterLimit = 0;  // characters (not bytes); 0: none
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;  // shown while the text is empty
  float caretBlinkRate = 1.0f;     // blinks per second
  std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;

  bool isFocused() const { return editing_; }
  // The caret: a character index, 0 before the first.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int index);
  void ActivateInputField();
  void DeactivateInputField();
  // Submit starts editing; while editing, Return ends it.
  void OnSubmit() override;
  // Also in the frame editing starts or ends, so its key acts only once.
  bool CapturesInput() const override;
  // One frame of editing: typed text and the editing keys.
  struct Keys {
    bool backspace = false, del = false, left = false, right = false, home = false, end = false;
    bool finish = false;  // Return, Escape, controller A or B
  };
  void Edit(const std::string& typed, const Keys& keys);
  void SetTextWithoutNotify(const std::string& t);
  // Typed text from the command, editing keys from the keyboard (and A / B to finish).
  void OnCapturedInput(const UiCommand& command) override;
  void OnFocusLost() override { DeactivateInputField(); }
  void Update() override;
  // Hidden or disabled while editing: editing ends.
  void OnDisable() override { DeactivateInputField(); }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<InputField>(*this); }

 private:
  void Show();
  bool editing_ = false;
  // The key that starts or ends editing must not also end or restart it.
  long long toggledFrame_ = -1;
  int caret_ = 0;
  float blink_ = 0.0f;
};
