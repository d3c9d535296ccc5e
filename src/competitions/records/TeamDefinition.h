#pragma once
// One team, shared by every competition that lists it. Authored content;
// only the run-time standing fields at the end are written by the code.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "competitions/records/LogoDescription.h"

struct TeamDefinition {
  std::string assetName;  // storage keys are built from it

  int32_t no = 0;  // unique, 1-998; 0 marks an empty knock-out slot
  std::string nameTeam;
  std::string nameShort;
  LogoDescription logo;
  bool isWoman = false;
  int32_t goal = 0;
  int32_t defense = 0;
  int32_t offense = 0;
  int32_t correction = 0;
  int32_t winFactor = 0;
  glm::vec4 colShirt1{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colPants1{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colSocks1{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colShirt2{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colPants2{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colSocks2{1.0f, 1.0f, 1.0f, 1.0f};

  // Run-time copies of the standing in the competition sorted last.
  int32_t points = 0;
  int32_t games = 0;
  int32_t won = 0;
  int32_t lost = 0;
  int32_t draws = 0;
  int32_t rankRelative = 0;

  // Kit choice 2: blue when either kit's shirt is red, otherwise red.
  void CalcAlternativeColor1(glm::vec4& pants, glm::vec4& shirt, glm::vec4& socks) const;
  // Kit choice 3: dark grey when either kit's shirt is white, otherwise white.
  void CalcAlternativeColor2(glm::vec4& pants, glm::vec4& shirt, glm::vec4& socks) const;

  static bool IsRed(const glm::vec4& c) { return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }
  static bool IsWhite(const glm::vec4& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }
};
