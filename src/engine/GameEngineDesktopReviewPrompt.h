#pragma once
// The desktop has no store prompt: each request is logged and nothing is shown.
#include "engine/GameEngineReviewPrompt.h"

class GameEngineDesktopReviewPrompt : public GameEngineReviewPrompt {
 public:
  void ShowNow(const Settings& settings) override;
  void Arm(const Settings& settings) override;
  void ResetCounters() override;
};
