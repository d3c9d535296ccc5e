#pragma once
// The kind of build. Values are stored in the build settings by name; the
// numbers stay fixed because other builds' data may use them.
#include <optional>
#include <string_view>

enum class NorvellaneBuildTarget : int {
  Android = 0,
  Amazon = 1,
  iOS = 2,
  MacOS = 3,
  Windows10 = 4,
  XboxOne = 5,
  Linux = 6,
};

const char* BuildTargetName(NorvellaneBuildTarget target);
// The name ("Linux") or the number ("6"); nullopt for anything else.
std::optional<NorvellaneBuildTarget> ParseBuildTarget(std::string_view text);
