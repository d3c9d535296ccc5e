#pragma once
// The kit chooser of one side in the game settings: which of the team's
// four kits (0 first, 1 second, 2 and 3 the alternatives) it plays in.
// Stepping wraps around (3 -> 0, 0 -> 3), plays the click and tells the
// listener, which repaints the picture; four dots show the choice.
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

class Image;

class KitChooser : public CloneableComponent<KitChooser> {
 public:
  static constexpr int kKits = 4;

  int colorIndex = 0;
  float fastSwipeThreshold = 10.0f;  // pixels of a horizontal drag that step the kit
  std::vector<Image*> dots;          // page indicators, one per kit
  glm::vec4 colorDot{1.0f, 1.0f, 1.0f, 0.3f};
  glm::vec4 colorDotActive{1.0f};
  std::function<void(int colorIndex)> onChanged;

  int pageCount() const { return kKits; }
  // Sets the kit without the click (opening the menu); out-of-range values wrap.
  void SetColorIndex(int index);
  void NextColor();
  void PrevColor();
  // Left gives the next kit, right the previous one.
  void OnDragEnd(float deltaX);

  void Awake() override;

 private:
  void Step(int delta);
  void ShowDots();
};
