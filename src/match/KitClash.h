#pragma once
// Whether two shirts can be told apart on the pitch, and the kit team 2
// wears so that they can. The distance is CIEDE2000 between the colours as
// the figures show them (sRGB, black painted dark grey), through Little CMS.
#include <glm/glm.hpp>

struct TeamDefinition;

class KitClash {
 public:
  // Shirts nearer than this (CIEDE2000 units) are too alike for a glance at
  // small figures; 2.3 is the least difference the eye notices side by side.
  static constexpr float kMinDistance = 25.0f;

  // Perceptual distance of two shirt colours (RGB 0-1; alpha ignored).
  static float Distance(const glm::vec4& a, const glm::vec4& b);
  // The shirt colour as the kit painter shows it.
  static glm::vec4 Shown(const glm::vec4& shirt);
  // The kit choice (0-3) team 2 plays in: its own choice kit2 unless that shirt
  // clashes with team 1's kit kit1, else the first of its four kits that does
  // not, or the farthest of them when none is far enough.
  static int TeamTwoKit(const TeamDefinition& team1, int kit1, const TeamDefinition& team2,
                        int kit2);
  // The goalkeeper shirt for a side (0 or 1): of a few bright and dark
  // candidates the one farthest from both outfield shirts; the two keepers
  // look through them from opposite ends, so they rarely match each other.
  static glm::vec4 GoalkeeperShirt(const glm::vec4& ownShirt, const glm::vec4& otherShirt,
                                   int side);
};
