#pragma once
// A screen-space UI root. Its scale follows a reference resolution, matched
// between width and height, so layouts look the same on every window size.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Canvas : public CloneableComponent<Canvas> {
 public:
  // MatchWidthOrHeight: a mix of the two ratios; Expand: the whole reference
  // frame always shows (the extra room is on one axis); Shrink: it always fills.
  enum class ScaleMode { MatchWidthOrHeight, Expand, Shrink };
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
  float scaleMultiplier = 1.0f;     // extra scale set by code
  int sortingOrder = 0;             // higher canvases draw on top and take input first

  float scaleFactor() const;
};

// Opacity, interactivity and pointer blocking for a subtree.
class CanvasGroup : public CloneableComponent<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

namespace UI {
// Product of every CanvasGroup alpha above the object (itself included).
float EffectiveAlpha(const GameObject* o);
// False when any CanvasGroup above says not interactable.
bool EffectiveInteractable(const GameObject* o);
bool EffectiveBlocksRaycasts(const GameObject* o);
}  // namespace UI
