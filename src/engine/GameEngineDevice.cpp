/*
 * Derives the platform and its names from the active build target when the service is created, and
 * answers the television question through a replaceable probe. The probe is static, so it can be
 * set before an instance exists. It has to be, because creation settles and caches the television
 * answer.
 */
#include "engine/GameEngineDevice.h"

#include "engine/GameEngine.h"
#include "platform/app/Application.h"

namespace {
std::function<bool()>& TelevisionProbe() {
  static std::function<bool()> probe;
  return probe;
}

// Without an active configuration the target counts as Android.
NorvellaneBuildTarget ActiveBuildTarget() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  return config ? config->buildTarget : NorvellaneBuildTarget::Android;
}
}  // namespace

void GameEngineDevice::SetTelevisionProbe(std::function<bool()> probe) {
  TelevisionProbe() = std::move(probe);
}

void GameEngineDevice::Initialize() {
  switch (ActiveBuildTarget()) {
    case NorvellaneBuildTarget::Amazon:
      platform = Platform::Amazon;
      platformName = "amazon";
      platformReadableName = "Amazon";
      break;
    case NorvellaneBuildTarget::Linux:
      platform = Platform::Linux;
      platformName = "linux";
      platformReadableName = "Linux";
      break;
    default:
      platform = Platform::Android;
      if (IsAndroidTV()) {
        platformName = "androidtv";
        platformReadableName = "AndroidTV";
      } else {
        platformName = "android";
        platformReadableName = "Android";
      }
      break;
  }
}

bool GameEngineDevice::IsAndroidTV() {
  if (didCheckAndroidTV) return isAndroidTV;
  // Set before any return or probe call, so a false answer or a throwing probe is remembered too
  // and not tried again.
  didCheckAndroidTV = true;
  isAndroidTV = false;
  NorvellaneBuildTarget target = ActiveBuildTarget();
  if (target == NorvellaneBuildTarget::Amazon || target == NorvellaneBuildTarget::Linux)
    return false;
  if (auto& probe = TelevisionProbe()) {
    try {
      isAndroidTV = probe();
    } catch (...) {
      isAndroidTV = false;
    }
  }
  return isAndroidTV;
}

bool GameEngineDevice::hasTouchDevice() const {
  // Other platforms answer without needing a current Application.
  if (platform != Platform::Linux) return true;
  return Application::current().inputBackend().touchDevicePresent();
}
