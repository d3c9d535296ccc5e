/*
 * Answers whether a feature is available by combining the build's switch with the device the game
 * runs on. The device is looked up on each call, so an answer can change once that service exists.
 */
#include "engine/GameEngineBuildConfiguration.h"

#include "engine/GameEngineDevice.h"

namespace {
// Without a device service this is false, so the build's switches decide alone.
bool OnTelevision() {
  GameEngineDevice* device = GameEngineDevice::Instance();
  return device && device->IsAndroidTV();
}
}  // namespace

bool GameEngineBuildConfiguration::touchSupported() const {
  if (!IsTouchSupported || OnTelevision()) return false;
  // Other targets rely on the switch; Linux also needs a device service that reports touch.
  if (buildTarget != NorvellaneBuildTarget::Linux) return true;
  GameEngineDevice* device = GameEngineDevice::Instance();
  return device && device->hasTouchDevice();
}
bool GameEngineBuildConfiguration::mouseSupported() const {
  return IsMouseSupported && !OnTelevision();
}
bool GameEngineBuildConfiguration::keyboardSupported() const {
  return IsKeyboardSupported && !OnTelevision();
}
bool GameEngineBuildConfiguration::moreGamesSupported() const {
  return IsMoreGamesSupported && !OnTelevision();
}
bool GameEngineBuildConfiguration::leaderboardsSupported() const {
  return IsLeaderboardSupported && !OnTelevision();
}
bool GameEngineBuildConfiguration::isShareSupported() const {
  return IsShareSupported && !OnTelevision();
}
