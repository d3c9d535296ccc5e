#pragma once
// Back to the menus after a match: the menu scene loads a while after the
// final whistle's statistics (until a statistics menu of the match does it),
// and a demonstration ends early on Escape or a controller's B or Back.
#include "platform/scene/Component.h"

class MatchHandBack : public Component {
 public:
  static constexpr float kStatisticsSeconds = 10.0f;  // real seconds after the end

  // Adds one to the scene's "Game" object (or a new object) when none is there.
  static MatchHandBack* Attach();

  void Update() override;

 private:
  void BackToMenu();
  float afterEnd_ = 0.0f;
  bool leaving_ = false;
};
