/*
 * Builds the one animator controller that menus share, on first request, and keeps it in a cache.
 * Its three states are driven by the bool that GameEngineMenu::SetIsOpen sets, and behaviours on
 * Open and Closed report progress back to the menu. SetLengths empties the cache, so new lengths
 * apply from the next Controller call, which a menu makes in Awake.
 */
#include "menus/GameEngineMenuAnimation.h"

#include <algorithm>
#include <memory>

#include "menus/GameEngineMenuAnimationBehaviourClose.h"
#include "menus/GameEngineMenuAnimationBehaviourOpen.h"

namespace {
float gOpen = GameEngineMenuAnimation::kDefaultOpenSeconds;
float gClose = GameEngineMenuAnimation::kDefaultCloseSeconds;
AnimatorControllerPtr& Cached() {
  static AnimatorControllerPtr c;
  return c;
}

// Ease-out keys: quick start, soft landing.
void AddEased(AnimationClip& clip, const char* property, float from, float to, float length) {
  constexpr float kSteps[] = {0.0f, 0.15f, 0.35f, 0.6f, 0.8f, 1.0f};
  for (float s : kSteps) {
    // Cubic ease: at s = 0.35, e = 1 - 0.65^3, about 0.73, so a slide from -28 to 0 has already
    // reached about -7.7.
    const float e = 1.0f - (1.0f - s) * (1.0f - s) * (1.0f - s);
    clip.AddFloatKey(property, s * length, from + (to - from) * e);
  }
}
}  // namespace

float GameEngineMenuAnimation::openSeconds() {
  return gOpen;
}
float GameEngineMenuAnimation::closeSeconds() {
  return gClose;
}

void GameEngineMenuAnimation::SetLengths(float openSeconds, float closeSeconds) {
  // A length of 0 becomes 0.02, so a clip never has zero length.
  gOpen = std::clamp(openSeconds, 0.02f, 5.0f);
  gClose = std::clamp(closeSeconds, 0.02f, 5.0f);
  Cached().reset();
}

AnimatorControllerPtr GameEngineMenuAnimation::Controller() {
  if (Cached()) return Cached();
  auto open = std::make_shared<AnimationClip>("MenuOpen", gOpen, false);
  AddEased(*open, kAlpha, 0.0f, 1.0f, gOpen);
  AddEased(*open, kSlide, -28.0f, 0.0f, gOpen);
  auto closed = std::make_shared<AnimationClip>("MenuClose", gClose, false);
  AddEased(*closed, kAlpha, 1.0f, 0.0f, gClose);
  AddEased(*closed, kSlide, 0.0f, -16.0f, gClose);
  // Holds both floats at 0, undoing the -16 at which the closing slide ends.
  auto hidden = std::make_shared<AnimationClip>("MenuHidden", 1.0f, true);
  hidden->AddFloatKey(kAlpha, 0.0f, 0.0f);
  hidden->AddFloatKey(kSlide, 0.0f, 0.0f);

  auto c = std::make_shared<AnimatorController>();
  c->AddBool(kIsOpen, false);
  // Set by the Open behaviour; no transition here tests it.
  c->AddBool(kDidOpen, false);
  c->AddState(kHidden, hidden);
  c->AddState(kOpen, open);
  c->AddState(kClosed, closed);
  c->SetDefaultState(kHidden);
  // No cross-fades: each callback belongs to one clear moment.
  c->AddTransition(kHidden, kOpen, 0.0f).WhenBool(kIsOpen, true);
  c->AddTransition(kOpen, kClosed, 0.0f).WhenBool(kIsOpen, false);
  // Shown again while closing: open from where it is.
  c->AddTransition(kClosed, kOpen, 0.0f).WhenBool(kIsOpen, true);
  // Waits for the closing clip to play through, 0.18 s by default; leaving the state is what makes
  // the behaviour hide the menu.
  c->AddTransition(kClosed, kHidden, 0.0f).AtExitTime(1.0f);
  c->AddBehaviour<GameEngineMenuAnimationBehaviourOpen>(kOpen);
  c->AddBehaviour<GameEngineMenuAnimationBehaviourClose>(kClosed);
  Cached() = std::move(c);
  return Cached();
}
