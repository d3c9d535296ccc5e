/*
 * Hooks remote configuration into the engine by setting the download addresses, registering how
 * the service is created and handing over a check that passes its reason on to it.
 */
#include "services/GameEngineRemoteServices.h"

#include "engine/GameEngine.h"
#include "services/GameEngineAppConfig.h"
#include "services/RemoteDownload.h"

namespace GameEngineRemoteServices {
void Register() {
  // Bucket -> download base. Only http and https are ever fetched.
  RemoteDownload::SetBaseAddresses(
      {{"brasquell", "https://downloads.brasquell.invalid/brasquell"}});
  GameEngine::RegisterService(GameEngineServiceSlot::RemoteConfiguration, "GameEngineAppConfig",
                              [] { GameEngineAppConfig::Instance(); });
  GameEngine::SetRemoteConfigurationCheck([](std::string_view reason) {
    // Asked first, so a check that comes before the service exists does nothing.
    if (!GameEngineAppConfig::Instantiated()) return;
    if (GameEngineAppConfig* c = GameEngineAppConfig::Instance()) c->CheckForDownload(reason);
  });
}
}  // namespace GameEngineRemoteServices
