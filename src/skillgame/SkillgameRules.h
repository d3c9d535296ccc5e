#pragma once
// The skill game's steps, which the match controller runs instead of a match
// when its mode is the skill game: the set-up, the introduction, the levels
// with their balls and penalties, and the result.
class Game;
class Skillgame;

namespace SkillgameRules {
// Connects the steps to `game` (its prepareSkillgame, showSkillgameInfo,
// updateSkillgame, setNextLevel and showSkillgameResult).
void Attach(Game& game);

void Prepare(Game& game);
void ShowInfo(Game& game);
void Update(Game& game);
void SetNextLevel(Game& game, Skillgame* level);
void ShowResult(Game& game);

// Seconds added for each ball of a level that did not end in the goal.
inline constexpr int kPenaltySeconds = 5;
}  // namespace SkillgameRules
