/*
 * Asks the application for the same constant frame rate from both lifecycle hooks.
 */
#include "services/FPSLimiter.h"

#include "platform/app/Application.h"

void FPSLimiter::Awake() {
  Application::current().SetTargetFrameRate(kFramesPerSecond);
}
void FPSLimiter::Start() {
  Application::current().SetTargetFrameRate(kFramesPerSecond);
}
