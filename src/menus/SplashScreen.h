#pragma once
// The first scene's one job: wait the build's splash time, then load the next scene.
#include <string>

#include "platform/scene/Component.h"

class SplashScreen : public Component {
 public:
  std::string sceneName = "Loading";
  // Seconds before `sceneName` loads (12 unless the build says otherwise).
  static float SplashDelay();

  void Update() override;

 private:
  float waited_ = 0.0f;
  bool loading_ = false;
};
