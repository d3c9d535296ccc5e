#pragma once
// Marks a selectable element (a button) and highlights it while it has the
// focus, when a game controller is connected (or the keyboard moves the
// focus): its texts and images take the focus colour and its focus objects
// (a child "Focus") show, flashing.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Selectable.h"
#include "profile/Defs.h"

class Text;
class Image;
class Button;

class GameEngineFocusable : public Component {
 public:
  bool highlightText = true;
  std::vector<Text*> highlightTextObjects;
  bool highlightImage = false;
  std::vector<Image*> highlightImageObjects;
  bool activateFocusObject = false;
  std::vector<GameObject*> activableObjects;
  glm::vec4 colorNormal = Defs::kGameEngineFocusDefaultColorNormal;
  glm::vec4 colorFocus = Defs::kGameEngineFocusDefaultColorFocus;
  bool flashFocusText = true;
  bool flashFocusImage = true;
  bool flashFocusObject = true;
  float flashMin = Defs::kGameEngineFocusDefaultFlashMin;
  float flashSpeed = Defs::kGameEngineFocusDefaultFlashSpeed;  // radians per second
  float flashMultiplier = Defs::kGameEngineFocusDefaultFlashMultiplier;
  bool isSelected = false;
  Selectable::Navigation savedNavigation = Selectable::Navigation::Automatic;
  std::vector<std::function<void()>> onSelect;  // gained the focus, controller connected

  // Built at creation: what the highlight colours.
  std::vector<Text*> listTextObjects;
  std::vector<Image*> listImageObjects;
  std::vector<GameObject*> listFocusObjects;

  // Called by the focus system (the element's Selectable).
  void OnSelect();
  void OnDeselect();
  void OnUpdateSelected() {}
  // Shows or hides the highlight for isSelected and the controller.
  void UpdateSelectedState();
  // Presses the button as a user would.
  static void InvokeButtonClick(Button* button);
  // flashMin + (sin(t * flashSpeed) + 1) / 2, t in real seconds.
  float FlashLevel(double t) const;

  GameEngineFocusable() = default;
  GameEngineFocusable(const GameEngineFocusable& other);
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<GameEngineFocusable>(*this);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildLists();
  std::shared_ptr<bool> alive_;  // the Selectable's callbacks check it
};
