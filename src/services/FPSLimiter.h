#pragma once
// Holds the game at 60 frames per second (set at creation and again at start,
// in case something changed it in between).
#include "platform/scene/Component.h"

class FPSLimiter : public CloneableComponent<FPSLimiter> {
 public:
  static constexpr int kFramesPerSecond = 60;
  int desiredFPS = kFramesPerSecond;  // kept for scenes; the rate is always 60
  bool deterministic = false;         // not consulted

  void Awake() override;
  void Start() override;
};
