// brasquell demo --headless [--seed N] [--time 0-4] [--level 0-3] [--home NO --away NO] [--json]
#include <iostream>
#include <memory>
#include <random>

#include <CLI/CLI.hpp>

#include "platform/app/CommandLine.h"
#include "scenes/DemoMatch.h"

namespace {
struct DemoArgs {
  DemoOptions options;
  bool json = false;
};

CommandRegistration reg(
    "demo", "Play a demonstration match without players and print its result",
    [](CLI::App& sub, const GlobalOptions& global) -> std::function<int()> {
      // Shared, because the parser writes into these fields after this lambda returns. The
      // returned function holds its own copy of the pointer, which keeps them alive until the
      // command has run.
      auto args = std::make_shared<DemoArgs>();
      sub.add_option("--time", args->options.time, "Match length setting (4, 6, 8, 16, 2 min)")
          ->check(CLI::Range(0, 4));
      sub.add_option("--level", args->options.level, "Difficulty: 0 Easy, 1 Normal, 2 Hard, 3 Pro")
          ->check(CLI::Range(0, 3));
      sub.add_option("--home", args->options.home, "Number of the home team")
          ->check(CLI::Range(1, 998));
      sub.add_option("--away", args->options.away, "Number of the away team")
          ->check(CLI::Range(1, 998));
      sub.add_flag("--json", args->json, "Print one JSON object");
      // The global options are held by reference and read only when the command runs, since they
      // may not be filled in yet during set-up.
      return [args, &global]() -> int {
        if (!global.headless) {
          std::cerr << "demo: only the headless demonstration is available here; add --headless\n";
          return 2;
        }
        // Tests whether a seed was given, not its value, so --seed 0 is kept. Without one, a
        // number is drawn from the random device and the match differs from run to run.
        args->options.seed = global.seed ? *global.seed : std::random_device{}();
        std::string err;
        DemoFailure failure = DemoFailure::None;
        auto r = DemoMatch::Run(args->options, &err, &failure);
        if (!r) {
          std::cerr << "demo: " << err << "\n";
          return failure == DemoFailure::UnknownTeam ? 2 : 1;  // 2: a bad option value
        }
        if (args->json)
          DemoMatch::PrintJson(*r, std::cout);
        else
          DemoMatch::PrintText(*r, std::cout);
        return 0;
      };
    });
}  // namespace
