#pragma once
// The outcome of a match as the match hands it over: at each goal of a party
// match and at the final whistle. The statistics screen, the competition
// logic, the party bookkeeping and the achievements all read this one value.
#include <array>
#include <cstdint>

struct GameModeDefinition;
struct TeamDefinition;

struct MatchResult {
  // Teams 1 (the user's, at index 1) and 2 (index 2); index 0 is unused.
  TeamDefinition* team1 = nullptr;
  TeamDefinition* team2 = nullptr;
  const GameModeDefinition* gameMode = nullptr;
  int32_t level = 0;  // 0 Easy .. 3 Pro

  // Goals, shoot-out goals included; possession in frames with the ball.
  std::array<int32_t, 3> score{}, possession{}, shots{}, passes{}, completedPasses{}, corners{},
      penalties{};
  int32_t winner = 0;     // 0 level, 1 or 2
  int32_t periods = 0;    // the match's period when handed over; 5 and more: a shoot-out
  bool shootout = false;  // decided, or being decided, in a penalty shoot-out

  // The mode as the match played it.
  bool demo = false, tutorial = false, quickGame = false, space = false, shootoutMode = false,
       season = false, party = false, multiplayer = false, skillgame = false;

  // Whether the match counts for the leaderboard score and the first-win achievement.
  bool countsForScore() const {
    return !demo && !tutorial && !shootoutMode && !party && !multiplayer;
  }
};
