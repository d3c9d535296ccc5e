#pragma once
// Rows and columns: a group places its active children one after another,
// with padding and spacing, and may size them and itself to fit.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"

class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0.0f};  // left, right, top, bottom (canvas units)
  float spacing = 0.0f;
  Text::Align childAlignment = Text::Align::UpperLeft;
  // Sizes children along the row (split evenly when forced) and across it.
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  // Grows or shrinks the group along the row to hold all children (scroll contents).
  bool fitContent = false;

  // Places the children now (the UI does it each frame before drawing).
  void Apply();
  virtual bool horizontal() const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  bool horizontal() const override { return true; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<HorizontalLayoutGroup>(*this);
  }
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  bool horizontal() const override { return false; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<VerticalLayoutGroup>(*this);
  }
};

// Children not to be placed by their group.
class LayoutElement : public CloneableComponent<LayoutElement> {
 public:
  bool ignoreLayout = false;
};

namespace UI {
// Every layout group under `root`, parents before children.
void ApplyLayout(GameObject* root);
// Every active layout group on a canvas of the current world, parents before
// children: the same as ApplyLayout on each root canvas, without walking the
// objects that have none.
void ApplyAllLayouts();
}  // namespace UI
