#pragma once
// Back to the menus after a demonstration: the menu scene loads a while after
// its final whistle's statistics, or at once on Escape or a controller's B or
// Back. A player's match stays on its statistics until "Back to menu".
#include "platform/scene/Component.h"

class MatchHandBack : public Component {
 public:
  static constexpr float kStatisticsSeconds = 10.0f;  // real seconds after a demo's end

  // Adds one to the scene's "Game" object (or a new object) when none is there.
  static MatchHandBack* Attach();

  void Update() override;

 private:
  void BackToMenu();
  float afterEnd_ = 0.0f;
  bool leaving_ = false;
};
