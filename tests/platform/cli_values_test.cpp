// The real executable refuses bad command-line values with one line and exit code 2,
// and says so with exit code 1 when it could not do what it reports.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Result {
  int code;
  std::string err;
};

class CliValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("bq_cli_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    std::ofstream(dir_ / "file") << "not a directory\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs brasquell with `args` (already quoted for the shell) in the test's folder.
  Result Run(const std::string& args) {
    const std::string errFile = (dir_ / "stderr.txt").string();
    const std::string cmd = "cd '" + dir_.string() + "' && '" + BRASQUELL_EXE + "' " + args +
                            " >/dev/null 2>'" + errFile + "'";
    const int rc = std::system(cmd.c_str());
    std::ifstream e(errFile);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1,
            std::string(std::istreambuf_iterator<char>(e), {})};
  }
  static std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
  }

  std::filesystem::path dir_;
};

TEST_F(CliValuesTest, BadValuesAreRefusedWithOneLine) {
  struct Case {
    std::string args;
    const char* says;  // the one line names this
  } cases[] = {
      {"--seed -1 demo --headless", "--seed"},
      {"--seed 18446744073709551616 demo --headless", "--seed"},
      {"--seed 1e3 demo --headless", "--seed"},
      {"--seed '' demo --headless", "--seed"},
      {"--data-dir '' demo --headless", "--data-dir"},
      {"screenshot --size 64x64junk", "--size"},
      {"screenshot --size 8x8", "--size"},
      {"screenshot --stadium-only --camera-x nan", "--camera-x"},
      {"screenshot --stadium-only --camera-x inf", "--camera-x"},
      {"screenshot --stadium-only --camera-x 1e999", "--camera-x"},
      {"screenshot --stadium-only --camera-x 46", "--camera-x"},
      {"--data-dir data save set Speed 1e999 --type real", "finite"},
      {"--data-dir data save set Speed nan --type real", "finite"},
      {"--data-dir data save set Speed Infinity --type real", "finite"},
      {"--data-dir data save set Speed fast --type real", "not a real number"},
      {"--data-dir data save set Count 2147483648 --type integer", "32-bit"},
      {"--data-dir data save set On maybe --type bool", "boolean"},
      {"--data-dir data save set When yesterday --type date", "date"},
      {"demo --headless --time 5", "--time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = Run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Nothing was written for the refused save edits.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "gameData.plist"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "screenshot.png"));
}

TEST_F(CliValuesTest, TheLargestSeedAndAFiniteRealAreTaken) {
  EXPECT_EQ(Run("--seed 18446744073709551615 season fixtures 2").code, 0);
  EXPECT_EQ(Run("--seed 0 season fixtures 2").code, 0);
  // Past the value check: only the missing save file stops it.
  Result r = Run("--data-dir data save set Speed 1e38 --type real");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no such file"), std::string::npos) << r.err;
}

// The demonstration and the season tool report what they did, but the save behind it
// could not be written (the data directory is a file).
TEST_F(CliValuesTest, AnUnwritableSaveFailsTheCommand) {
  for (const char* args : {"--data-dir file --seed 3 demo --headless",
                           "--data-dir file season reset SeasonFoundersCup",
                           "--data-dir file --seed 3 season play SeasonFoundersCup --team 201"}) {
    SCOPED_TRACE(args);
    Result r = Run(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(LastLine(r.err).find("could not save the game's data in file"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(Run("--data-dir file season list").code, 0);  // writes nothing
  EXPECT_EQ(Run("--data-dir data --seed 3 demo --headless").code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "gameData.plist"));
}

// Rendering works, writing the picture does not: the reason is the last line.
TEST_F(CliValuesTest, AFailedScreenshotEndsWithItsReason) {
  // A sanitizer build's leak report would follow; the GL driver's leftovers are not ours.
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  Result r = Run("--data-dir data screenshot --stadium-only --size 64x48 --out missing/shot.png");
  ::unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(LastLine(r.err),
            "brasquell screenshot: cannot write missing/shot.png: No such file or directory")
      << r.err;
}

// The match's own menus are pictured over a running match, not refused as layouts without one.
TEST_F(CliValuesTest, TheMatchMenusArePicturedOverTheMatch) {
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's leftovers, as above
  for (const std::string menu : {"MenuPause", "MenuRecord"}) {
    SCOPED_TRACE(menu);
    Result r = Run("--data-dir data --seed 7 screenshot --menu " + menu +
                   " --frames 120 --size 160x90 --out " + menu + ".png");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / (menu + ".png")));
  }
  ::unsetenv("ASAN_OPTIONS");
}

}  // namespace
