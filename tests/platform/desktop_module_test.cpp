// The window's commands come from the desktop module (brasquell-desktop),
// loaded on first use: without it they end with one line saying so and exit 1, the
// headless commands run as ever and never load SDL, GL or the font libraries,
// and the module's code logs into the game's own log.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

struct Result {
  int code;
  std::string err;
};

class DesktopModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("bq_desktop_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs brasquell with `args` (already quoted for the shell) in the test's
  // folder, its data there, after the environment assignments `env`.
  Result Run(const std::string& args, const std::string& env = "") {
    const std::string errFile = (dir_ / "stderr.txt").string();
    const std::string cmd = "cd '" + dir_.string() + "' && " + env + " '" + BRASQUELL_EXE +
                            "' --data-dir data " + args + " >/dev/null 2>'" + errFile + "'";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Read(errFile)};
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Log() const { return Read(dir_ / "data" / "brasquell.log"); }
  // The log's line of `who` ("DesktopLibrary: ..."), or nothing.
  std::string LogLine(const std::string& who) const {
    const std::string log = Log();
    const auto at = log.find(who + ": ");
    return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
  }
  static std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
  }

  fs::path dir_;
};

TEST_F(DesktopModuleTest, WithoutTheModuleTheWindowCommandsEndWithTheReason) {
  std::ofstream(dir_ / "script.txt") << "at 0 quit\n";
  std::ofstream(dir_ / "brasquell-desktop.so") << "not a shared library\n";
  const struct {
    fs::path module;
    const char* says;  // in the last line and the log
  } modules[] = {
      {dir_ / "missing" / "brasquell-desktop.so", "no desktop module"},
      {dir_ / "brasquell-desktop.so", "cannot load"},
      {BRASQUELL_OTHER_BUILD_MODULE, "is from another build of the game"},
  };
  const char* commands[] = {
      "",  // play, in a window
      "--headless --input-script script.txt",
      "menu MenuDemo",
      "screenshot --stadium-only --size 64x48 --out shot.png",
      "replay --seed 1 --at 13 --size 64x36 --out clip.mp4",
  };
  for (const auto& m : modules)
    for (const char* args : commands) {
      SCOPED_TRACE(m.module.string() + " / " + args);
      fs::remove(dir_ / "data" / "brasquell.log");
      const Result r = Run(args, "BRASQUELL_DESKTOP_MODULE='" + m.module.string() + "'");
      EXPECT_EQ(r.code, 1);
      // The loader's warning, then the command's own line, last.
      EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
      EXPECT_EQ(LastLine(r.err).rfind("brasquell", 0), 0u) << r.err;
      EXPECT_NE(LastLine(r.err).find(m.says), std::string::npos) << r.err;
      EXPECT_NE(LogLine("DesktopLibrary").find(m.says), std::string::npos) << Log();
    }
  EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
  // The headless commands need none of it.
  const std::string missing = "BRASQUELL_DESKTOP_MODULE='" + (dir_ / "missing.so").string() + "'";
  for (const char* args : {"--seed 1 demo --headless --time 4", "season list", "content check"}) {
    SCOPED_TRACE(args);
    const Result r = Run(args, missing);
    EXPECT_EQ(r.code, 0) << r.err;
  }
}

// The loader's own account of the files it maps: a headless demonstration
// loads no desktop library; a screenshot loads them with the module, whose
// code (the renderer's line) writes to the game's log, not to a copy of it.
TEST_F(DesktopModuleTest, OnlyTheWindowCommandsLoadTheDesktopLibraries) {
  const char* desktop[] = {"libSDL2-2.0.so", "libSDL2_ttf", "libepoxy",
                           "libfontconfig",  "libharfbuzz", "brasquell-desktop.so"};
  const Result demo = Run("--seed 1 demo --headless --time 4", "LD_DEBUG=files");
  ASSERT_EQ(demo.code, 0) << demo.err;
  ASSERT_NE(demo.err.find("file=libstdc++"), std::string::npos) << "no loader lines";
  for (const char* lib : desktop) EXPECT_EQ(demo.err.find(lib), std::string::npos) << lib;

  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's leftovers are not ours
  const Result shot = Run("--log-level info screenshot --stadium-only --size 64x48 --out shot.png",
                          "LD_DEBUG=files SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}");
  ::unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(shot.code, 0) << shot.err;
  for (const char* lib : desktop) EXPECT_NE(shot.err.find(lib), std::string::npos) << lib;
  EXPECT_NE(Log().find("GlRenderer: OpenGL"), std::string::npos) << Log();
}
}  // namespace
