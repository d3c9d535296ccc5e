#include "scenes/GameServices.h"

#include "services/GameEngineQuality.h"
#include "services/GameEngineRemoteServices.h"

namespace GameServices {
void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  GameEngineRemoteServices::Register();
  GameEngineQuality::RegisterService();
}
}  // namespace GameServices
