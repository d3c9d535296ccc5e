#include "scenes/GameServices.h"

#include "control/GameEngineInput.h"
#include "engine/GameEngine.h"
#include "services/GameEngineAnalyticsServices.h"
#include "services/GameEngineQuality.h"
#include "services/GameEngineRemoteServices.h"

namespace GameServices {
void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterAnalyticsServices();
  GameEngineRemoteServices::Register();
  GameEngineQuality::RegisterService();
  GameEngine::RegisterService(GameEngineServiceSlot::Input, "GameEngineInput",
                              [] { GameEngineInput::Instance(); });
}
}  // namespace GameServices
