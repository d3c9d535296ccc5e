#pragma once
// The big trophy picture of a competition, described by the content and
// drawn at start-up.
#include <string>

#include <glm/vec4.hpp>

struct TrophyDescription {
  static constexpr const char* kShapes[] = {"cup", "plate", "globe", "star", "shield"};

  // "cup", "plate", "globe", "star" or "shield".
  std::string shape = "cup";
  glm::vec4 colorMetal{0.85f, 0.68f, 0.21f, 1.0f};
  glm::vec4 colorRibbon{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colorBase{0.15f, 0.1f, 0.08f, 1.0f};
  int handles = 2;        // 0, 1 or 2
  std::string engraving;  // short text on the base
};
