#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"
#include "platform/io/Paths.h"
#include "platform/util/Random.h"

#include <CLI/CLI.hpp>

namespace {
int RunArgs(std::vector<std::string> args, GlobalOptions* seen = nullptr) {
  args.insert(args.begin(), "brasquell");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return CommandLine::Run(static_cast<int>(argv.size()), argv.data(), [&](const GlobalOptions& o) {
    if (seen) *seen = o;
    return 0;
  });
}

const CommandRegistration kEcho("echo-test", "Test command", [](CLI::App& sub, const GlobalOptions&) {
  static int times = 0;
  sub.add_option("--times", times)->check(CLI::Range(1, 9));
  return std::function<int()>([] { return 40 + times; });
});
}  // namespace

TEST(CommandLine, GlobalOptionsApplyAndSubcommandsRun) {
  GlobalOptions seen;
  EXPECT_EQ(RunArgs({"--seed", "99", "--data-dir", "/tmp/bq-cli-test", "--headless"}, &seen), 0);
  EXPECT_EQ(seen.seed.value_or(0), 99u);
  EXPECT_TRUE(seen.headless);
  EXPECT_EQ(Random::seed(), 99u);
  EXPECT_EQ(Paths::DataDir(), "/tmp/bq-cli-test");
  Paths::ClearDataDirOverride();
  EXPECT_EQ(RunArgs({"echo-test", "--times", "2"}), 42);
}

TEST(CommandLine, BadValuesGiveExitCodeTwo) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"--seed", "abc"}, {"--no-such-flag"}, {"echo-test", "--times", "12"}, {"--log-level", "loud"}})
    EXPECT_EQ(RunArgs(args), 2) << args[0];
  Paths::ClearDataDirOverride();
}
