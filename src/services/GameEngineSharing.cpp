#include "services/GameEngineSharing.h"

#include "platform/io/Log.h"

bool GameEngineSharing::IsSupported() {
  return false;
}

bool GameEngineSharing::ShareTexture2D(const std::string& subject, const std::string&,
                                       const Texture&) {
  Log::Warning("GameEngineSharing: sharing is not available here (" + subject + ")");
  return false;
}
