#pragma once
// The skill game's levels as authored content (content/skillgames.plist):
//   levels: array of dicts with
//     name       unique name of the level
//     firstGame  true on exactly one level, where the course starts
//     nextGame   name of the level that follows; absent on the last
//     balls      three places [x, z] on the pitch, taken in order
//     obstacles  dicts {x, z, amplitude [x, y, z], speed, rotateDegrees}:
//                a figure swinging about (x, z), speed in radians per second
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "profile/GameContent.h"

struct SkillgameObstacleDefinition {
  glm::vec2 rest{0.0f};  // x, z
  glm::vec3 amplitude{0.0f};
  float speed = 1.0f;
  float rotateDegrees = 0.0f;
};

struct SkillgameLevelDefinition {
  std::string name;
  bool firstGame = false;
  std::string nextGame;
  std::vector<glm::vec2> balls;  // x, z
  std::vector<SkillgameObstacleDefinition> obstacles;
};

namespace SkillgameLevels {
inline constexpr const char* kFileName = "skillgames.plist";
inline constexpr int kBalls = 3;

// Reads the document; one issue per record or field that cannot be read.
bool Load(const std::filesystem::path& file, std::vector<SkillgameLevelDefinition>& levels,
          std::vector<ContentIssue>& issues);
// The rules the course relies on: three ball places inside the pitch and
// clear of the obstacles, a goal mouth no obstacle closes, exactly one first
// level, and a chain of known levels without loops.
bool Check(const std::vector<SkillgameLevelDefinition>& levels, const std::string& file,
           std::vector<ContentIssue>& issues);
// The levels in playing order from the first (empty when the chain is broken).
std::vector<const SkillgameLevelDefinition*> Chain(
    const std::vector<SkillgameLevelDefinition>& levels);
}  // namespace SkillgameLevels
