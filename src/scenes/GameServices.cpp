#include "scenes/GameServices.h"

#include "services/GameEngineRemoteServices.h"

namespace GameServices {
void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  GameEngineRemoteServices::Register();
}
}  // namespace GameServices
