#pragma once
// The platform's rate-this-app prompt (the desktop one is GameEngineDesktopReviewPrompt).
#include <string>

class GameEngineReviewPrompt {
 public:
  struct Settings {
    int launchesUntilPrompt = 2;
    int hoursUntilFirstPrompt = 1;
    int hoursBetweenPrompts = 5;
    std::string title;
    std::string message;
    bool secondStoreVariant = false;
  };

  virtual ~GameEngineReviewPrompt() = default;
  // Shows the prompt at once.
  virtual void ShowNow(const Settings& settings) = 0;
  // Lets the platform show it later, by its launch and time counters.
  virtual void Arm(const Settings& settings) = 0;
  virtual void ResetCounters() = 0;
};
