#pragma once
// How a team or competition logo looks. The content describes it; the logo
// is drawn from this description at start-up, so no picture is shipped.
#include <string>

#include <glm/vec4.hpp>

struct LogoDescription {
  static constexpr const char* kShapes[] = {"shield",  "circle", "diamond",
                                            "hexagon", "star",   "square"};
  static constexpr const char* kPatterns[] = {"plain", "stripes", "hoops",  "halves",
                                              "sash",  "cross",   "chevron"};

  // "shield", "circle", "diamond", "hexagon", "star" or "square".
  std::string shape = "shield";
  // "plain", "stripes", "hoops", "halves", "sash", "cross" or "chevron".
  std::string pattern = "plain";
  glm::vec4 colorPrimary{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colorSecondary{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 colorText{0.0f, 0.0f, 0.0f, 1.0f};
  std::string initials;  // one to four letters drawn on the logo
  int stripes = 0;       // pattern repeat count (stripes or hoops)
  bool present = false;  // the content describes a logo (else the defaults above stand in)
};
