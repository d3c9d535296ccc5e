/*
 * Keeps the chosen kit between 0 and 3 and repaints the dots after each change. Next, previous and
 * swipes go through Step, which also clicks and notifies; SetColorIndex does neither.
 */
#include "menus/KitChooser.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "services/GameEngineAudio.h"

namespace {
// The remainder of a negative number is negative in C++: -1 % 4 is -1, and adding 4 before the
// second remainder gives 3.
int Wrap(int i) {
  return ((i % KitChooser::kKits) + KitChooser::kKits) % KitChooser::kKits;
}
}  // namespace

void KitChooser::Awake() {
  ShowDots();
}

void KitChooser::SetColorIndex(int index) {
  colorIndex = Wrap(index);
  ShowDots();
}

void KitChooser::Step(int delta) {
  colorIndex = Wrap(colorIndex + delta);
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  ShowDots();
  if (onChanged) onChanged(colorIndex);
}

void KitChooser::NextColor() {
  Step(1);
}

void KitChooser::PrevColor() {
  Step(-1);
}

void KitChooser::OnDragEnd(float deltaX) {
  if (std::fabs(deltaX) <= fastSwipeThreshold) return;
  if (deltaX < 0)
    NextColor();
  else
    PrevColor();
}

void KitChooser::ShowDots() {
  for (std::size_t i = 0; i < dots.size(); ++i)
    if (dots[i]) dots[i]->color = static_cast<int>(i) == colorIndex ? colorDotActive : colorDot;
}
