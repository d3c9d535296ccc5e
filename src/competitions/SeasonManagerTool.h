#pragma once
// The season tool behind `brasquell season`: lists the competitions, prints
// fixture tables, plays the user's matches of a competition through the
// competition logic (on the real store, so progress persists) and resets.
// Each command returns its exit code: 0 done, 1 unknown competition or team
// (one line on `err`), 2 a malformed value.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

class SeasonManagerTool {
 public:
  struct PlayOptions {
    std::string asset;
    int32_t team = -1;
    // W, D and L per user match (the last repeats), or "random".
    std::string results = "W";
    std::optional<int32_t> matches;  // stop after this many user matches
    bool json = false;
  };

  static int List(std::ostream& out, std::ostream& err);
  static int Fixtures(int32_t teams, std::ostream& out, std::ostream& err);
  static int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);
  static int Reset(const std::string& asset, std::ostream& out, std::ostream& err);

  // W/D/L letters (either case) or "random".
  static bool ValidResults(const std::string& letters);
};
