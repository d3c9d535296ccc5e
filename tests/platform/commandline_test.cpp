/*
 * Checks the command line inside the test process: argument lists go through CommandLine::Run and
 * come back as an exit code, and the value parsers are also called directly on text. RunArgs
 * builds the argv and hands out the options that reached the main callback. The random seed and
 * the data directory override outlive a run, so the test that sets a directory clears it again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/app/CommandLine.h"
#include "platform/io/Paths.h"
#include "platform/util/Random.h"

#include <CLI/CLI.hpp>

namespace {
// Returns what Run returns: 0 from this callback, a subcommand's own number, or 2 for a refused
// value. `seen` stays untouched when the callback does not run. The program name goes in before
// the pointers are taken, since the insertion can move the strings argv points into.
int RunArgs(std::vector<std::string> args, GlobalOptions* seen = nullptr) {
  args.insert(args.begin(), "brasquell");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return CommandLine::Run(static_cast<int>(argv.size()), argv.data(), [&](const GlobalOptions& o) {
    if (seen) *seen = o;
    return 0;
  });
}

const CommandRegistration kEcho("echo-test", "Test command",
                                [](CLI::App& sub, const GlobalOptions&) {
                                  // Static because the option is bound to it by reference and the
                                  // returned function reads it after this lambda has ended.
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
  for (auto args : std::vector<std::vector<std::string>>{{"--seed", "abc"},
                                                         {"--no-such-flag"},
                                                         {"echo-test", "--times", "12"},
                                                         {"--log-level", "loud"}})
    EXPECT_EQ(RunArgs(args), 2) << args[0];
  Paths::ClearDataDirOverride();
}

// Values that a lenient conversion would wrap, cut short or let through as not-a-number.
TEST(CommandLine, StrictValueParsers) {
  // An empty optional means refused. 99999999999999999999 has 20 digits, as many as the largest
  // 64-bit value, so counting digits would not catch it.
  struct SeedCase {
    const char* text;
    std::optional<std::uint64_t> seed;
  } seeds[] = {
      {"0", 0u},
      {"18446744073709551615", UINT64_MAX},
      {"007", 7u},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {" 1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : seeds) EXPECT_EQ(CommandLine::ParseSeed(c.text), c.seed) << c.text;

  // Both sides must lie in 16 to 8192, ends included. 4294967360 is 2^32 + 64, which a 32-bit
  // conversion would wrap to an acceptable 64.
  struct SizeCase {
    const char* text;
    bool ok;
  } sizes[] = {
      {"1280x720", true}, {"16x16", true},  {"8192x8192", true}, {"64x64junk", false},
      {"64x", false},     {"x64", false},   {"15x64", false},    {"64x8193", false},
      {"-64x64", false},  {"64X64", false}, {"64x64x64", false}, {"4294967360x64", false},
  };
  for (const auto& c : sizes)
    EXPECT_EQ(CommandLine::ParseSize(c.text, 16, 8192).has_value(), c.ok) << c.text;
  EXPECT_EQ(CommandLine::ParseSize("640x480", 16, 8192), std::make_pair(640, 480));

  for (const char* fine : {"0", "-45", "45", "12.5", "-0.25", "1e1"})
    EXPECT_EQ(CommandLine::FiniteIn(fine, -45, 45), "") << fine;
  // A non-empty result is the refusal. 1e999 overflows a double, and 45.01 lies just past the
  // upper end, which is itself accepted above.
  for (const char* bad : {"nan", "NaN", "inf", "-inf", "1e999", "45.01", "-46", "", "1,5", "3m"})
    EXPECT_NE(CommandLine::FiniteIn(bad, -45, 45), "") << bad;
}

TEST(CommandLine, RefusedGlobalValuesRunNothing) {
  for (auto args : std::vector<std::vector<std::string>>{{"--seed", "-1"},
                                                         {"--seed", "18446744073709551616"},
                                                         {"--seed", ""},
                                                         {"--data-dir", ""}}) {
    // Set only by the callback, so it tells a refusal before the game starts from one that comes
    // after.
    bool ran = false;
    args.insert(args.begin(), "brasquell");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(CommandLine::Run(static_cast<int>(argv.size()), argv.data(),
                               [&](const GlobalOptions&) {
                                 ran = true;
                                 return 0;
                               }),
              2)
        << args[1] << " '" << args[2] << "'";
    EXPECT_FALSE(ran);
  }
  GlobalOptions seen;
  EXPECT_EQ(RunArgs({"--seed", "18446744073709551615"}, &seen), 0);
  EXPECT_EQ(seen.seed, UINT64_MAX);
}
