#pragma once
// The pointing hand on the game-mode menu: it sways and pulses until the
// player has used the game modes once (the stored GameModeFingerShownNew is 1).
#include "platform/scene/Component.h"

class Finger : public CloneableComponent<Finger> {
 public:
  float start = 0.0f;  // time of appearance

  void Start() override;
  void Update() override;
};
