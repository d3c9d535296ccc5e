/*
 * Splits both texts into numbers and compares them part by part, so "1.10" is higher than "1.9".
 */
#include "menus/GameVersion.h"

#include <array>
#include <charconv>
#include <optional>

namespace {
// The parts, -1 where missing; nullopt when the text is not a version.
std::optional<std::array<long, 4>> Parse(std::string_view s) {
  // Parsed parts can't be negative, so -1 marks a missing one and sorts below 0.
  std::array<long, 4> parts{-1, -1, -1, -1};
  if (s.empty()) return std::nullopt;
  std::size_t n = 0;
  while (true) {
    if (n == parts.size()) return std::nullopt;
    const std::size_t dot = s.find('.');
    const std::string_view part = s.substr(0, dot);
    long v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Rejects signs, trailing letters, numbers too big for a long, and empty parts: "1." leaves an
    // empty second part.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || v < 0)
      return std::nullopt;
    parts[n++] = v;
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}
}  // namespace

namespace GameVersion {
int Compare(std::string_view a, std::string_view b) {
  const auto pa = Parse(a), pb = Parse(b);
  if (!pa || !pb) return 0;
  for (std::size_t i = 0; i < pa->size(); ++i)
    if ((*pa)[i] != (*pb)[i]) return (*pa)[i] < (*pb)[i] ? -1 : 1;
  return 0;
}
}  // namespace GameVersion
