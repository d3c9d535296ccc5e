// The log file as a crash leaves it: whatever was logged before a kill -9 is there.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/io/Log.h"

namespace {
namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits (a guard against hangs, not a measurement) until the file holds `text`.
bool WaitFor(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 3000; ++i) {
    if (ReadText(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(LogFile, HoldsItsLinesAfterTheProcessIsKilled) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("bq_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "brasquell.log";
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  Log::Init({}, LogLevel::Off);  // no flushing thread of an earlier test across the fork
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The game's own logging, in a process that never exits by itself.
    Log::Init(file, LogLevel::Off);
    Log::Info("LogTest: an ordinary line");
    char go;
    if (read(toChild[0], &go, 1) != 1) _exit(1);
    Log::Error("LogTest: the line before the crash");
    if (write(toParent[1], &go, 1) != 1) _exit(1);
    for (;;) pause();
  }
  // No warning yet: the ordinary line arrives through the periodic flush.
  EXPECT_TRUE(WaitFor(file, "LogTest: an ordinary line"));
  char go = 1;
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  ASSERT_EQ(read(toParent[0], &go, 1), 1);
  // Killed right after logging an error: no exit handler runs.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  const std::string text = ReadText(file);
  EXPECT_NE(text.find("LogTest: an ordinary line"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] LogTest: the line before the crash"), std::string::npos) << text;
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
  fs::remove_all(dir);
}

TEST(LogLevels, NamesAreExact) {
  struct Case {
    const char* text;
    bool ok;
    LogLevel level;
  } cases[] = {{"debug", true, LogLevel::Debug},     {"info", true, LogLevel::Info},
               {"warning", true, LogLevel::Warning}, {"warn", true, LogLevel::Warning},
               {"error", true, LogLevel::Error},     {"off", true, LogLevel::Off},
               {"INFO", false, LogLevel::Info},      {"", false, LogLevel::Info},
               {"verbose", false, LogLevel::Info}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LogLevel level = LogLevel::Info;
    EXPECT_EQ(Log::ParseLevel(c.text, level), c.ok);
    if (c.ok) {
      EXPECT_EQ(level, c.level);
    }
  }
}
}  // namespace
