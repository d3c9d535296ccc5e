#pragma once
// The skill game brought to a chosen moment for a picture, through its own
// rules: each ball taken and played as a user would, the chosen ones put in
// the goal, every dialog answered with OK.
#include <string>

class Application;

namespace SkillgameShowcase {
struct Stage {
  int level = 1;  // the level on the pitch (later ones are reached by playing the earlier)
  // The level before (with `result`, the last level) ends with one ball
  // missed: the penalty line shows, 5 s more on the clock.
  bool penalty = false;
  bool result = false;  // the whole course played: the result screen
};
// False, with the reason, when the match is not a skill game or the stage is
// beyond the course.
bool Reach(Application& app, const Stage& stage, std::string* why);
}  // namespace SkillgameShowcase
