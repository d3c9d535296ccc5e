// `brasquell replay`: a seeded demonstration's replay as a video file that
// decodes to the frames the replay showed, at the asked size, not blank and
// moving, with the match's tags; bad values exit 2 with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "VideoFile.h"

namespace fs = std::filesystem;

namespace {
struct Result {
  int code;
  std::string out, err;
};

// `env`: more VAR=value words for the game's environment.
Result Replay(const fs::path& dir, const std::string& args, const std::string& env = "") {
  const fs::path err = dir / "stderr.txt";
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + env + " " + std::string(BRASQUELL_EXE) +
                          " --data-dir " + (dir / "data").string() + " replay " + args + " 2>" +
                          err.string();
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int rc = pclose(p);
  std::ostringstream e;
  if (FILE* f = fopen(err.c_str(), "r")) {
    while (std::size_t n = fread(buf, 1, sizeof buf, f)) e.write(buf, std::streamsize(n));
    fclose(f);
  }
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out, e.str()};
}

class ReplayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bq_replay_cmd_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ReplayCommandTest, WritesTheReplayAsAVideoWithTheMatchTags) {
  const Result r =
      Replay(dir, "--seed 5 --at 24 --size 320x180 --out " + (dir / "goal.mp4").string());
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string path = r.out.substr(0, r.out.find('\n'));
  ASSERT_TRUE(fs::exists(path)) << r.out;
  const VideoFile v = VideoFile::Read(path);
  ASSERT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.width, 320);
  EXPECT_EQ(v.height, 180);
  EXPECT_NEAR(v.fps, 60.0, 0.01);
  // 24 s into the match the recording holds its last ten seconds: the video
  // shows each frame after the first, one video frame per recorded one.
  EXPECT_EQ(v.frames.size(), 599u);
  for (std::size_t f : {std::size_t(0), v.frames.size() / 2, v.frames.size() - 1})
    EXPECT_GT(BrightnessSpread(v.frames[f]), 10.0) << "frame " << f << " is blank";
  EXPECT_GT(MeanDifference(v.frames.front(), v.frames.back()), 2.0) << "nothing moves";
  for (const char* key : {"gamename", "teamSelf", "teamOther", "scoreSelf", "scoreOther"})
    EXPECT_TRUE(v.tags.count(key)) << key;
  ASSERT_TRUE(v.tags.count("teamSelf"));
  EXPECT_EQ(v.tags.at("gamename"), "Brasquell");
  EXPECT_FALSE(v.tags.at("teamSelf").empty());
}

TEST_F(ReplayCommandTest, BadValuesExitTwoWithAMessage) {
  const std::string out = " --out " + (dir / "x.mp4").string();
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--seed 1 --at abc" + out, "--at"},
      {"--seed 1 --at -3" + out, "--at"},
      {"--seed 1 --at 1e9" + out, "--at"},
      {"--seed 1 --at nan" + out, "--at"},
      {"--seed 1 --at 20 --out " + (dir / "no" / "such" / "x.mp4").string(), "no folder"},
      {"--seed 1 --at 20 --camera Side" + out, "--camera"},
      {"--seed 1 --at 20 --size 10x10" + out, "--size"},
      {"--seed 1 --at 20", "--out"},
  };
  for (const auto& c : cases) {
    const Result r = Replay(dir, c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "x.mp4"));
}

// Without its video module, or with a file that is not one, the game says so
// and exits 1 before playing anything; it does not crash.
TEST_F(ReplayCommandTest, WithoutTheVideoModuleExitsOneWithAMessage) {
  const fs::path notModule = dir / "brasquell-video.so";
  {
    std::FILE* f = std::fopen(notModule.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a shared library\n", f);
    std::fclose(f);
  }
  const struct {
    fs::path module;
    const char* says;
  } cases[] = {
      {dir / "missing" / "brasquell-video.so", "no video module"},
      {notModule, "cannot load"},
      {"/proc/self/exe", "cannot load"},
  };
  const std::string args = "--seed 5 --at 24 --size 320x180 --out " + (dir / "x.mp4").string();
  for (const auto& c : cases) {
    const Result r = Replay(dir, args, "BRASQUELL_VIDEO_MODULE=" + c.module.string());
    EXPECT_EQ(r.code, 1) << c.module << "\n" << r.err;
    EXPECT_NE(r.err.find("cannot write videos"), std::string::npos) << c.module << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.module << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "x.mp4"));
  EXPECT_FALSE(fs::exists(dir / "x.webm"));
}
}  // namespace
