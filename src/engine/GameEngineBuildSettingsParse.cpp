#include "engine/GameEngineBuildSettings.h"
#include "platform/io/Log.h"

// Until the property-list reader is in, the template cannot be read.
std::optional<GameEngineBuildSettings> GameEngineBuildSettings::Parse(std::string_view,
                                                                      const std::string&,
                                                                      const std::string& source) {
  Log::Error("GameEngineBuildSettings: cannot read " + source);
  return std::nullopt;
}
