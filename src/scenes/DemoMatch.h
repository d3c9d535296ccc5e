#pragma once
// A demonstration match run headless to the statistics screen: the profile
// set up as the main menu's demonstration does, the match scene built, the
// frames stepped as fast as the machine allows. Also measures how the match
// plays (still balls, figures stuck, restart times) for tuning.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

class Game;

struct DemoOptions {
  std::uint64_t seed = 1;
  int32_t time = 0;   // the match-length setting 0-4
  int32_t level = 2;  // 0 Easy .. 3 Pro
  int32_t home = 0;   // team number; 0 draws one
  int32_t away = 0;
  // Called after every stepped frame of the match (tests watch the play through it).
  std::function<void(const Game&)> onFrame;
};

// How the match played, for the game-feel figures.
struct DemoFeel {
  float longestStillBall = 0.0f;    // s of running play with no holder and ball speed < 0.5
  float longestStuckFigure = 0.0f;  // s a runnable figure stayed away from runTo without moving
  // Longest time from a restart's set-up to its kick, per kind:
  // kick-off, goal kick, corner, throw-in, penalty.
  std::array<float, 5> longestRestart{};
  // The same from the taker's arrival on its spot (the restart timing's own part).
  std::array<float, 5> longestWaitOnSpot{};
  std::array<int32_t, 5> restarts{};
};

struct DemoResult {
  DemoOptions options;
  std::array<std::string, 3> teamName;  // [1] home, [2] away
  std::array<int32_t, 3> teamNo{};
  // goals: open play (regular time and overtime); penalties: every penalty
  // kick, the shoot-out's too; openPenalties: those of open play only.
  std::array<int32_t, 3> goals{}, shootoutGoals{}, shots{}, passes{}, passok{}, corners{},
      penalties{}, openPenalties{}, shootoutKicks{};
  std::array<int32_t, 3> possession{};      // percent
  std::array<int32_t, 3> passCompletion{};  // percent
  int32_t winner = 0;                       // 0 draw, 1 home, 2 away
  int32_t periods = 0;  // 2 regular time, 4 with overtime; shootout tells a shoot-out
  bool shootout = false;
  int64_t frames = 0;             // frames stepped, the first one included
  double simulatedSeconds = 0.0;  // game time those frames stood for (frames of 1/60 s)
  DemoFeel feel;
};

// Why a demonstration did not play: a bad option value, or the game itself.
enum class DemoFailure { None, UnknownTeam, NoContent, DidNotStart, DidNotEnd };

namespace DemoMatch {
// Runs one match in a fresh application; nothing when it cannot start or
// does not end (err says why, failure which kind). Creates its own Application.
std::optional<DemoResult> Run(const DemoOptions& options, std::string* err,
                              DemoFailure* failure = nullptr);
void PrintText(const DemoResult& r, std::ostream& out);
void PrintJson(const DemoResult& r, std::ostream& out);
}  // namespace DemoMatch
