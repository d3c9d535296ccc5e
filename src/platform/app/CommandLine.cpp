/*
 * Turns the program's arguments into GlobalOptions and starts a subcommand or the game. AddCommand
 * collects commands in a process-wide list and must be called before Run, which lets each Setup
 * add options to its own subcommand and keeps the runner it returns. After parsing, Run seeds the
 * random draws, sets the directories and opens the log, and only then calls the chosen runner or
 * play. The parse helpers serve as option checks, so bad text is refused before any of that
 * happens.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/util/Random.h"

#ifndef BRASQUELL_VERSION
#define BRASQUELL_VERSION "0.0.0"
#endif

namespace {
struct Command {
  std::string name, description;
  CommandLine::Setup setup;
};
std::vector<Command>& Commands() {
  // Built on the first call, so AddCommand works even from static initialisers in other source
  // files, whose order is not fixed.
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

void CommandLine::AddCommand(const std::string& name, const std::string& description, Setup setup) {
  Commands().push_back({name, description, std::move(setup)});
}

const char* CommandLine::version() {
  return BRASQUELL_VERSION;
}

std::optional<std::uint64_t> CommandLine::ParseSeed(std::string_view text) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits. Longer text is refused here,
  // even with leading zeros; a 20-digit number above that value passes this line and the digit
  // test, but from_chars then reports it as out of range.
  if (text.empty() || text.size() > 20) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<std::pair<int, int>> CommandLine::ParseSize(std::string_view text, int lo, int hi) {
  // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is not
  // all digits.
  auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [&](std::string_view part) -> std::optional<int> {
    // Six digits fit an int, so from_chars below cannot overflow and its result needs no test.
    if (part.empty() || part.size() > 6) return std::nullopt;
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
    int v = 0;
    std::from_chars(part.data(), part.data() + part.size(), v);
    if (v < lo || v > hi) return std::nullopt;
    return v;
  };
  auto w = number(text.substr(0, x)), h = number(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair<int, int>(*w, *h);
}

std::string CommandLine::FiniteIn(const std::string& text, double lo, double hi) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan". NaN would slip through the range test below, since its
  // comparisons are false. The end test refuses trailing text such as "10s".
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return "must be a number";
  if (v < lo || v > hi) return fmt::format("must be from {} to {}", lo, hi);
  return {};
}

int CommandLine::Run(int argc, char** argv, const std::function<int(const GlobalOptions&)>& play) {
  CLI::App app{"Brasquell: a 3D football game", "brasquell"};
  app.set_version_flag("--version", std::string("brasquell ") + BRASQUELL_VERSION);
  app.require_subcommand(0, 1);
  GlobalOptions options;
  // Text first: a number type would take "-1" as 2^64-1 and wrap larger values.
  std::string seedText;
  auto* seedOpt =
      app.add_option("--seed", seedText, "Seed of the random draws (replays a match exactly)")
          ->check([](const std::string& v) {
            return CommandLine::ParseSeed(v) ? std::string()
                                             : std::string(
                                                   "must be a whole number from 0 to "
                                                   "18446744073709551615");
          });
  app.add_option("--data-dir", options.dataDir, "Directory for saves, logs and settings")
      ->check([](const std::string& v) {
        return v.empty() ? std::string("must name a directory") : std::string();
      });
  app.add_option("--content-dir", options.contentDir,
                 "Read the shipped content, settings and layouts from DIR")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--headless", options.headless, "Run without a window, sound or input devices");
  app.add_option("--log-level", options.logLevel, "debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
  app.add_flag("--editor-mode", options.editorMode, "Development run: analytics stay local");
  app.add_flag("--debug-analytics", options.debugAnalytics, "Echo analytics events to the log");
  app.add_flag("--demo", options.demo, "Watch a demonstration match instead of playing");
  app.add_option(
         "--input-script", options.inputScript,
         "With --headless: run the whole game from the splash with the input events of FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--max-seconds", options.maxSeconds,
                 "With --input-script: stop after this many seconds of game time")
      ->check([](const std::string& v) { return CommandLine::FiniteIn(v, 0.0, 86400.0); });
  app.add_flag("--refuse-quit", options.refuseQuit,
               "With --input-script: answer every quit question of the game with no");
  app.add_option("--size", options.windowSize, "With --input-script: the window, WxH (1280x720)")
      ->check([](const std::string& v) {
        return CommandLine::ParseSize(v, 16, 8192)
                   ? std::string()
                   : std::string("must look like 1280x720, each side 16 to 8192");
      });
  app.fallthrough();

  std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
  for (auto& cmd : Commands()) {
    CLI::App* sub = app.add_subcommand(cmd.name, cmd.description);
    // Lets global options stand after the subcommand's name too: what the subcommand does not know
    // goes up to the app.
    sub->fallthrough();
    // Runs before parsing, so options still holds its defaults here; parsed values exist only by
    // the time the runner is called.
    runners.emplace_back(sub, cmd.setup(*sub, options));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests arrive as exceptions derived from ParseError, so they must be
    // caught ahead of it. exit prints their text and returns 0, whereas a real mistake returns 2
    // below.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "brasquell: " << e.what() << " (see 'brasquell --help')\n";
    return 2;
  }

  if (*seedOpt) options.seed = ParseSeed(seedText);
  // Tests whether a seed was given, not its value, so --seed 0 is also a fixed seed.
  if (options.seed)
    Random::InitState(*options.seed);
  else
    Random::InitFromClock();
  // Must come before the DataDir calls below, or the log would open in the default directory.
  if (!options.dataDir.empty()) Paths::SetDataDirOverride(options.dataDir);
  if (!options.contentDir.empty()) Paths::SetAssetDirOverride(options.contentDir);
  LogLevel level = Log::kDefaultStderrLevel;
  if (!options.logLevel.empty()) Log::ParseLevel(options.logLevel, level);
  // If the directory cannot be made, the log gets an empty path and the program carries on.
  if (Files::EnsureDirectory(Paths::DataDir()))
    Log::Init(Paths::DataDir() / "brasquell.log", level);
  else
    Log::Init({}, level);

  // At most one subcommand can have been parsed. A Setup may return an empty runner, and calling
  // that would throw, so it counts as success.
  for (auto& [sub, run] : runners)
    if (sub->parsed()) return run ? run() : 0;
  return play(options);
}
