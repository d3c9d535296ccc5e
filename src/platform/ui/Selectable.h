#pragma once
// Elements that take the focus: buttons, sliders, toggles, input fields.
// Navigation moves the focus between them with arrows, d-pad or stick.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

class Selectable : public Component {
 public:
  enum class Navigation { None, Horizontal, Vertical, Automatic, Explicit };
  bool interactable = true;
  Navigation navigation = Navigation::Automatic;
  Selectable* selectOnUp = nullptr;
  Selectable* selectOnDown = nullptr;
  Selectable* selectOnLeft = nullptr;
  Selectable* selectOnRight = nullptr;
  Graphic* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f}, highlightedColor{0.9f, 0.9f, 0.9f, 1.0f}, disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  std::vector<std::function<void()>> onSelect, onDeselect;

  bool IsInteractable() const;
  // The neighbour in a direction (x, y with y up), or nullptr.
  Selectable* FindSelectable(glm::vec2 dir) const;
  void Select();
  virtual void OnSubmit() {}
  virtual void OnPointerClick(glm::vec2 /*canvasPoint*/) { OnSubmit(); }
  // Left/right on a focused slider changes its value instead of moving the focus.
  virtual bool OnMove(glm::vec2 /*dir*/) { return false; }
};

class Button : public Selectable {
 public:
  std::vector<std::function<void()>> onClick;
  void OnSubmit() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }
};

class Toggle : public Selectable {
 public:
  bool isOn = false;
  std::vector<std::function<void(bool)>> onValueChanged;
  void SetIsOn(bool on);
  void OnSubmit() override { SetIsOn(!isOn); }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Toggle>(*this); }
};

class Slider : public Selectable {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  float step = 0.1f;  // per key press, as a share of the range
  std::vector<std::function<void(float)>> onValueChanged;
  float value() const { return value_; }
  void SetValue(float v);
  float normalizedValue() const;
  bool OnMove(glm::vec2 dir) override;
  void OnPointerClick(glm::vec2 canvasPoint) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }

 private:
  float value_ = 0.0f;
};

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;  // 0: none
  bool isFocused = false;
  Text* textComponent = nullptr;
  std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;
  void OnSubmit() override;
  // Takes typed text and editing keys while focused.
  void Update() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<InputField>(*this); }
};
