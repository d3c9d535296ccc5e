/*
 * Resets static state that outlives an Application. A GameEngineSingleton reset forgets the
 * pointer but destroys nothing, so in a live world the next Instance() would find the old
 * component again.
 */
#include "engine/GameEngineTesting.h"

#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDebugSupport.h"
#include "engine/GameEngineDevice.h"
#include "storage/GameEngineStorage.h"

namespace GameEngineTesting {
void ResetAll() {
  GameEngine::ResetForTests();
  GameEngineDevice::ResetForTests();
  GameEngineDebugSupport::ResetForTests();
  GameEngineStorage::ResetForTests();
  GameEngineDevice::SetTelevisionProbe(nullptr);
  GameEngine::SetReviewPrompt(nullptr);
  GameEngine::SetRemoteConfigurationCheck(nullptr);
  GameEngineBuildSettings::RestoreForTests();
}
}  // namespace GameEngineTesting
