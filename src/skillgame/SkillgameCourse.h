#pragma once
// Builds the skill game's course in the match scene from its levels: the
// object "Skillgames" with one `Skillgame` per level (inactive), its ball
// places "BallPos (1)" ... and its obstacles, figures in training bibs that
// swing about their places and block the user's figure and the ball.
#include <vector>

#include "skillgame/SkillgameLevels.h"

class GameObject;

namespace SkillgameCourse {
// `levels` in any order; the chain is made from their nextGame names.
GameObject* Build(const std::vector<SkillgameLevelDefinition>& levels);
// Reads the shipped levels (content/skillgames.plist) and builds them; null
// with a log line when the document cannot be used.
GameObject* BuildShipped();
}  // namespace SkillgameCourse
