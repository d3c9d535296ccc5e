#pragma once
// The command line: global options and a registry of subcommands that the
// game's folders add to (demo, save, season, content, screenshot, ...).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace CLI {
class App;
}

struct GlobalOptions {
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;  // the shipped data folder, for development against another tree
  bool headless = false;
  std::string logLevel;
  bool editorMode = false;      // a development run that counts as "inside the editor"
  bool debugAnalytics = false;  // echo analytics events to the log
  bool demo = false;            // play: watch a demonstration match
  std::string inputScript;      // play --headless: the input events to run the game with
  double maxSeconds = 0.0;      // and the longest run in game seconds; 0: until the script ends
  bool refuseQuit = false;      // and the game's quit questions are answered no (random runs)
  std::string windowSize = "1280x720";
};

class CommandLine {
 public:
  // Called while the parser is being built: add options to `sub`, and return
  // the function that runs the command once parsing succeeded (its exit code).
  using Setup = std::function<std::function<int()>(CLI::App& sub, const GlobalOptions& options)>;

  static void AddCommand(const std::string& name, const std::string& description, Setup setup);

  // Parses argv, applies the global options (seed, data directory, log level)
  // and runs the chosen subcommand, or `play` when none is given.
  // Bad values print one clear message and give exit code 2.
  static int Run(int argc, char** argv, const std::function<int(const GlobalOptions&)>& play);

  static const char* version();

  // Strict parsers for option values: the whole text, nothing wrapped or cut.
  // A seed: digits only, 0 to 2^64-1.
  static std::optional<std::uint64_t> ParseSeed(std::string_view text);
  // "WxH" with both sides whole numbers in [lo, hi].
  static std::optional<std::pair<int, int>> ParseSize(std::string_view text, int lo, int hi);
  // For a check(): empty when text is a finite number in [lo, hi], else why not.
  static std::string FiniteIn(const std::string& text, double lo, double hi);
};

// Registers a command from a static object's constructor (in the executable).
struct CommandRegistration {
  CommandRegistration(const std::string& name, const std::string& description,
                      CommandLine::Setup setup) {
    CommandLine::AddCommand(name, description, std::move(setup));
  }
};
