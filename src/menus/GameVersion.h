#pragma once
// Dotted version numbers ("1.9", "1.10.2"): up to four numeric parts, major
// first; a missing part counts lower than 0, so 1.9 < 1.9.0.
#include <string_view>

namespace GameVersion {
// -1, 0 or 1 as `a` is lower than, equal to or higher than `b`. A text that is
// not a version (empty, letters, more than four parts) compares equal to
// everything, so it never asks for an update.
int Compare(std::string_view a, std::string_view b);
}  // namespace GameVersion
