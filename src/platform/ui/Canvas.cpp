/*
 * Computes a canvas's scale from the window size, and combines CanvasGroup settings by walking
 * from an object up through its parents.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"

float Canvas::scaleFactor() const {
  // For a 3840x1080 window and a 1920x1080 reference, sw is 2 and sh is 1: Expand gives 1, Shrink
  // 2, and an even match 2^0.5, about 1.41.
  float sw = Screen::width() / referenceResolution.x, sh = Screen::height() / referenceResolution.y;
  if (scaleMode == ScaleMode::Expand) return std::min(sw, sh) * scaleMultiplier;
  if (scaleMode == ScaleMode::Shrink) return std::max(sw, sh) * scaleMultiplier;
  // Geometric mix, as layouts expect when the aspect ratio changes.
  float s =
      std::pow(2.0f, std::log2(sw) * (1 - matchWidthOrHeight) + std::log2(sh) * matchWidthOrHeight);
  return s * scaleMultiplier;
}

namespace UI {
float EffectiveAlpha(const GameObject* o) {
  float a = 1.0f;
  for (; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}
bool EffectiveInteractable(const GameObject* o) {
  // One refusing group anywhere above decides; a nested group cannot switch it back on.
  for (; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}
bool EffectiveBlocksRaycasts(const GameObject* o) {
  for (; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return false;
  return true;
}
}  // namespace UI
