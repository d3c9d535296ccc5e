/*
 * Converts build targets to and from text through one table. Parsing tries the exact name, then a
 * whole decimal number: "Linux" and "6" both give Linux, while "linux", "6x" and "7" give nullopt.
 */
#include "engine/NorvellaneBuildTarget.h"

#include <array>
#include <charconv>
#include <utility>

namespace {
constexpr std::array<std::pair<NorvellaneBuildTarget, const char*>, 7> kNames{{
    {NorvellaneBuildTarget::Android, "Android"},
    {NorvellaneBuildTarget::Amazon, "Amazon"},
    {NorvellaneBuildTarget::iOS, "iOS"},
    {NorvellaneBuildTarget::MacOS, "MacOS"},
    {NorvellaneBuildTarget::Windows10, "Windows10"},
    {NorvellaneBuildTarget::XboxOne, "XboxOne"},
    {NorvellaneBuildTarget::Linux, "Linux"},
}};
}  // namespace

const char* BuildTargetName(NorvellaneBuildTarget target) {
  for (const auto& [t, name] : kNames)
    if (t == target) return name;
  return "Unknown";
}

std::optional<NorvellaneBuildTarget> ParseBuildTarget(std::string_view text) {
  for (const auto& [t, name] : kNames)
    if (text == name) return t;
  int n = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The cast relies on the enum running from 0 without gaps, with one table row for each value.
  if (ec == std::errc() && end == text.data() + text.size() && n >= 0 &&
      n < static_cast<int>(kNames.size()))
    return static_cast<NorvellaneBuildTarget>(n);
  return std::nullopt;
}
