// The SDL backend takes extra controller mappings from the data directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/input/sdl/SdlInput.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"

TEST(SdlInputTest, ReadsGameControllerDbFromTheDataDirectory) {
  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("bq_sdlinput_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block closes the file, so its text is on disk before SdlInput reads it.
    std::ofstream db(dir / "gamecontrollerdb.txt");
    db << "# a comment line\n"
          "03000000b0a5000017c0000000000000,Test Pad One,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
          "platform:Linux,\n"
          "not a mapping at all\n"
          "03000000b0a5000018c0000000000000,Test Pad Two,a:b0,b:b1,platform:Linux,\n";
  }
  Paths::SetDataDirOverride(dir);
  // Must exist before SdlInput is constructed, since loading is logged there.
  LogCapture cap;
  { SdlInput input; }
  Paths::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
  if (cap.Contains("no game controller support"))
    GTEST_SKIP() << "no SDL game controller support here";
  // Of the four lines, the comment and the malformed one do not count.
  EXPECT_TRUE(cap.Contains("SdlInput: 2 controller mappings from"));
}
