/*
 * Adds up unscaled frame time until the splash delay is reached, then requests the scene once.
 */
#include "menus/SplashScreen.h"

#include "engine/GameEngine.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

float SplashScreen::SplashDelay() {
  const GameConfiguration* c = GameEngine::gameConfiguration();
  return c ? c->splashDelay : GameConfiguration{}.splashDelay;
}

void SplashScreen::Update() {
  if (loading_) return;
  // Real time: the splash is not part of any paused play.
  waited_ += Time::unscaledDeltaTime();
  if (waited_ < SplashDelay()) return;
  // Set before the load, so a failed load is logged once, not retried each frame.
  loading_ = true;
  if (!SceneManager::LoadScene(sceneName)) Log::Error("SplashScreen: no scene named " + sceneName);
}
