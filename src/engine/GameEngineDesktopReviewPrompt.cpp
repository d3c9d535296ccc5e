/*
 * Answers rating requests with log lines alone; no launches or hours are counted here, so arming
 * starts no timer and a reset has nothing to clear.
 */
#include "engine/GameEngineDesktopReviewPrompt.h"

#include "platform/io/Log.h"

void GameEngineDesktopReviewPrompt::ShowNow(const Settings& s) {
  Log::Info("GameEngineDesktopReviewPrompt: rate request now, '" + s.title +
            "' (no store prompt here)");
}

void GameEngineDesktopReviewPrompt::Arm(const Settings& s) {
  Log::Infof(
      "GameEngineDesktopReviewPrompt: rate request armed after {} launches, {} h, every {} h, '{}'"
      " (no store prompt here)",
      s.launchesUntilPrompt, s.hoursUntilFirstPrompt, s.hoursBetweenPrompts, s.title);
}

void GameEngineDesktopReviewPrompt::ResetCounters() {
  Log::Info("GameEngineDesktopReviewPrompt: counters reset");
}
