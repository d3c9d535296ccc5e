/*
 * Holds compile-time constants only, with no state and nothing to construct, so any code can
 * include it and read the values directly.
 */
#pragma once
// Shared constants: interface colours, focus-highlight defaults, the
// leaderboard and achievement ids, and the replay length.
#include <glm/vec4.hpp>

struct Defs {
  static constexpr float kGameEngineFocusDefaultFlashMin = 0.3f;
  static constexpr float kGameEngineFocusDefaultFlashSpeed = 6.0f;
  static constexpr float kGameEngineFocusDefaultFlashMultiplier = 0.3f;
  static constexpr glm::vec4 kGameEngineFocusDefaultColorNormal{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kGameEngineFocusDefaultColorFocus{1.0f, 0.0f, 0.0f, 1.0f};

  // Components are red, green, blue and alpha in 0-1.
  static constexpr glm::vec4 colorGreen{0.67f, 0.74f, 0.38f, 1.0f};
  static constexpr glm::vec4 colorYellow{0.98f, 0.57f, 0.21f, 1.0f};
  static constexpr glm::vec4 colorGray{0.42f, 0.42f, 0.42f, 1.0f};
  static constexpr glm::vec4 colorRed{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 colorRedLight{0.5f, 0.16f, 0.16f, 1.0f};
  // The one colour here that is not opaque: its alpha is 0.84, so what lies behind it shows
  // through when it is blended.
  static constexpr glm::vec4 colorBlue{0.12f, 0.16f, 0.18f, 0.84f};

  // The ids the game services assign to this game.
  static constexpr const char* leaderboardWorldRankings = "leaderboard_world_rankings";
  static constexpr const char* leaderboardSkillgame = "leaderboard_skillgame";
  // The Amazon ids are written differently from the ones above, so one cannot be derived from the
  // other and a caller has to pick the right constant.
  static constexpr const char* leaderboardWorldRankingsAmazon = "WorldRankings";
  static constexpr const char* leaderboardSkillgameAmazon = "Skillgame";
  static constexpr const char* achievementFirstGoal = "achievement_first_goal";
  static constexpr const char* achievement3GoalsInGame = "achievement_3_goals_in_game";
  static constexpr const char* achievement5GoalsInGame = "achievement_5_goals_in_game";
  static constexpr const char* achievementFirstWin = "achievement_first_win";
  static constexpr const char* achievementPenaltyGoal = "achievement_penalty_goal";
  static constexpr const char* achievementBallPossession = "achievement_ball_possession";

  static constexpr int recordTimeInSeconds = 10;
  // Counts 60 frames for each second, so 10 seconds give 600 frames; changing the seconds changes
  // this too.
  static constexpr int recordFrames = recordTimeInSeconds * 60;
};
