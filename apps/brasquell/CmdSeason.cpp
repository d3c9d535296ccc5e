// brasquell season list | fixtures N | play ASSET --team NO [...] | reset ASSET
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "competitions/SeasonManagerTool.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"

namespace {
// The match limit is held apart from the play options: -1 means not given, and only a typed value
// replaces the default inside PlayOptions.
struct SeasonArgs {
  int32_t fixtures = 0;
  SeasonManagerTool::PlayOptions play;
  int32_t matches = -1;
  std::string resetAsset;
};

CommandRegistration reg(
    "season", "Play competitions without a pitch, on the save file of --data-dir",
    [](CLI::App& sub, const GlobalOptions&) -> std::function<int()> {
      auto args = std::make_shared<SeasonArgs>();
      sub.require_subcommand(1);
      CLI::App* list = sub.add_subcommand("list", "Every competition and its format");
      CLI::App* fixtures = sub.add_subcommand("fixtures", "The fixture table for N teams");
      fixtures->add_option("N", args->fixtures, "Number of teams")
          ->required()
          ->check(CLI::Range(1, 998));
      CLI::App* play = sub.add_subcommand("play", "Play the user's matches of a competition");
      play->add_option("ASSET", args->play.asset, "Competition asset name")->required();
      play->add_option("--team", args->play.team, "Number of the user's team")->required();
      // The letters are tested while parsing, so a wrong one is refused before a save file is
      // touched.
      play->add_option("--results", args->play.results,
                       "W, D and L per match (the last repeats), or 'random'")
          ->check([](const std::string& v) {
            return SeasonManagerTool::ValidResults(v)
                       ? std::string()
                       : std::string("takes the letters W, D and L, or 'random'");
          });
      // Refusing a leading minus keeps -1 free as the mark for not given. A typed 0 is accepted
      // and counts as a real limit.
      play->add_option("--matches", args->matches, "Stop after K matches")
          ->check([](const std::string& v) {
            return v.empty() || v[0] == '-' ? std::string("must be 0 or more") : std::string();
          });
      play->add_flag("--json", args->play.json, "Print one JSON object");
      CLI::App* reset = sub.add_subcommand("reset", "Reset a competition");
      reset->add_option("ASSET", args->resetAsset, "Competition asset name")->required();
      // An option that a subcommand does not know is passed up to its parents, so that --data-dir,
      // for example, may also stand at the end of the line.
      for (CLI::App* c : {list, fixtures, play, reset}) c->fallthrough();

      return [args, list, fixtures, play, reset]() -> int {
        // The fixture table depends on N alone, so it is answered before an Application is built;
        // the other three subcommands run with one.
        if (fixtures->parsed())
          return SeasonManagerTool::Fixtures(args->fixtures, std::cout, std::cerr);
        // Has to stay in scope until the tool's method has returned; each branch below returns
        // from inside its lifetime.
        Application app;
        if (list->parsed()) return SeasonManagerTool::List(std::cout, std::cerr);
        if (reset->parsed())
          return SeasonManagerTool::Reset(args->resetAsset, std::cout, std::cerr);
        if (play->parsed()) {
          // Copied only when typed: for 'play X --team 3' the value is still -1 and PlayOptions
          // keeps its own default.
          if (args->matches >= 0) args->play.matches = args->matches;
          return SeasonManagerTool::Play(args->play, std::cout, std::cerr);
        }
        // Not reached in practice, since exactly one of the four subcommands must have been
        // parsed; the lambda still has to return a value on this path.
        return 2;
      };
    });
}  // namespace
