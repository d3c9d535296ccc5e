#include "hud/FrameEndActions.h"

void FrameEndActions::LateUpdate() {
  // An action may add another: that one runs at the end of the next frame.
  std::vector<std::function<void()>> now;
  now.swap(pending_);
  for (auto& a : now) a();
}
