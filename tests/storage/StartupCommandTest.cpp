// What a player sees of the storage when the game itself runs: a quiet
// console, a full private log, and a save it could not read kept aside.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

struct GameRun {
  int code;
  std::string err;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned Mode(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class StartupCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("bq_startup_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    data_ = root_ / "data";  // made by the game
  }
  void TearDown() override { fs::remove_all(root_); }

  GameRun Demo(const std::string& options = "") {
    const fs::path errFile = root_ / "stderr.txt";
    const std::string cmd = std::string(BRASQUELL_EXE) + " --data-dir " + data_.string() + " " +
                            options + " demo --headless --seed 3 >/dev/null 2>" + errFile.string();
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadText(errFile)};
  }

  fs::path root_, data_;
};

TEST_F(StartupCommandTest, TheConsoleShowsProblemsAndTheLogKeepsEverything) {
  GameRun first = Demo();
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.err, "");  // a first start is no problem
  const std::string log = ReadText(data_ / "brasquell.log");
  EXPECT_NE(log.find("[info] GameEngineStorage: app start count is 1"), std::string::npos) << log;
  EXPECT_EQ(Mode(data_), 0700u);
  EXPECT_EQ(Mode(data_ / "brasquell.log"), 0600u);
  EXPECT_EQ(Mode(data_ / "gameData.plist"), 0600u);

  // --log-level still chooses what the console shows.
  GameRun chatty = Demo("--log-level info");
  EXPECT_EQ(chatty.code, 0);
  EXPECT_NE(chatty.err.find("GameEngineStorage: app start count is 2"), std::string::npos)
      << chatty.err;
}

TEST_F(StartupCommandTest, AnUnreadableSaveIsKeptAsideAndThePlayerToldWhere) {
  fs::create_directories(data_);
  const std::string damaged = "written by something else entirely";
  std::ofstream(data_ / "gameData.plist") << damaged;
  GameRun r = Demo();
  EXPECT_EQ(r.code, 0);
  fs::path aside;
  for (const auto& e : fs::directory_iterator(data_))
    if (e.path().filename().string().rfind("gameData.plist.unreadable-", 0) == 0) aside = e.path();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadText(aside), damaged);
  EXPECT_NE(r.err.find("Your saved game could not be read"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(aside.string()), std::string::npos) << r.err;
  // The next start finds the new save and says nothing.
  GameRun next = Demo();
  EXPECT_EQ(next.err, "");
  EXPECT_NE(ReadText(data_ / "brasquell.log").find("app start count is 2"), std::string::npos);
}

}  // namespace
