/*
 * Converts game modes to and from their names through one table indexed by the mode's number.
 */
#include "competitions/records/GameModeDefinition.h"

#include <array>

namespace {
// The order must follow the enumeration: index 2 is Season.
constexpr std::array<const char*, 7> kNames = {"QuickGame", "Tutorial",    "Season",   "Shootout",
                                               "Space",     "Multiplayer", "Skillgame"};
}

const char* GameModeName(GameMode mode) {
  const auto i = static_cast<int32_t>(mode);
  return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[i] : "";
}

// Matches the whole name, case included; otherwise nullopt.
std::optional<GameMode> ParseGameMode(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<GameMode>(i);
  return std::nullopt;
}
