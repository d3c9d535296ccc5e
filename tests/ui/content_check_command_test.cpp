// `brasquell content check --ui DIR`: one line per fault and exit code 1,
// or a line saying the layouts are sound and 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
struct Result {
  int code;
  std::string out;
};

// Runs the program through a shell and returns what it wrote to standard output. Standard error is
// thrown away, so a fault printed there would not reach the test.
Result Check(const fs::path& ui) {
  std::string cmd =
      std::string(BRASQUELL_EXE) + " content check --ui " + ui.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int rc = pclose(p);
  // A program ended by a signal has no exit status; -1 then matches neither the 0 nor the 1 the
  // test expects.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out};
}
}  // namespace

TEST(ContentCheckCommand, ReportsLayoutFaultsAndPassesSoundOnes) {
  fs::path dir = fs::temp_directory_path() / ("bq_ui_check_" + std::to_string(::getpid()));
  // Leftovers under the same process id must go first, because copy_file fails when its target
  // exists.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(BRASQUELL_SOURCE_DIR) / "data/ui/Theme.plist", dir / "Theme.plist");
  fs::copy_file(fs::path(BRASQUELL_TEST_FIXTURES) / "ui/Gallery.plist", dir / "Gallery.plist");
  Result sound = Check(dir);
  EXPECT_EQ(sound.code, 0) << sound.out;
  EXPECT_NE(sound.out.find("is sound"), std::string::npos) << sound.out;

  // The unnamed stream is closed at the end of this statement, so the whole document is on disk
  // before the program reads it.
  std::ofstream(dir / "Broken.plist")
      << "<plist version=\"1.0\"><dict><key>name</key><string>Broken</string><key>kind</key>"
         "<string>menu</string><key>root</key><dict><key>name</key><string>Root</string>"
         "<key>components</key><array><dict><key>type</key><string>Text</string>"
         "<key>color</key><string>@nowhere</string></dict></array></dict></dict></plist>";
  Result broken = Check(dir);
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.out.find("Broken.plist: Root: Text.color: unknown theme colour '@nowhere'\n"),
            std::string::npos)
      << broken.out;
  fs::remove_all(dir);
}
