/*
 * Checks that sharing writes a picture and a text file with the same stem, hands the text to a
 * clipboard hook, and refuses when the build switch is off. Each test gets its own data folder
 * through a Paths override, and tests that share call Build() first to install a configuration.
 * The hook, the settings and the override are static, so TearDown resets them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "platform/io/Paths.h"
#include "services/GameEngineSharing.h"

namespace {
namespace fs = std::filesystem;

// Reads in binary mode so PNG bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Sharing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart; the removal below clears
    // what an earlier process with the same id left.
    dir_ = fs::temp_directory_path() / ("bq_sharing_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Paths::SetDataDirOverride(dir_);
  }
  void TearDown() override {
    // The hook can hold a lambda that refers to a test's local variables, so it must not outlive
    // the test.
    GameEngineSharing::setClipboardText = nullptr;
    GameEngineBuildSettings::RestoreForTests();
    GameEngine::ResetForTests();
    Paths::ClearDataDirOverride();
    fs::remove_all(dir_);
  }
  // Installs a single configuration whose name matches activeConfigurationName, then resets
  // GameEngine so it starts over from the new settings. It can be called again within a test to
  // flip the switch.
  static void Build(bool share) {
    GameEngineBuildConfiguration c;
    c.configurationName = "Test";
    c.buildTarget = NorvellaneBuildTarget::Linux;
    c.IsShareSupported = share;
    GameEngineBuildSettings s;
    s.activeConfigurationName = "Test";
    s.configurations = {c};
    GameEngineBuildSettings::ReplaceForTests(s);
    GameEngine::ResetForTests();
  }
  fs::path dir_;
};
}  // namespace

TEST_F(Sharing, WritesPictureAndTextIntoTheSharedFolderAndCopiesTheText) {
  Build(true);
  ASSERT_TRUE(GameEngineSharing::IsSupported());
  std::string copied;
  GameEngineSharing::setClipboardText = [&](const std::string& t) {
    copied = t;
    return true;
  };
  Texture picture(8, 4, {10, 20, 30, 255});
  ASSERT_TRUE(GameEngineSharing::ShareTexture2D("Brasquell", "I just won the Cup!", picture));
  const fs::path png = GameEngineSharing::LastSharedPicture();
  EXPECT_EQ(png.parent_path(), dir_ / "shared");
  const std::string bytes = ReadText(png);
  // Stops here on a missing or cut file, because substr(1, 3) throws when the string is empty. A
  // PNG begins with one non-text byte, then the letters "PNG".
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  fs::path txt = png;
  txt.replace_extension(".txt");
  // The file ends with a newline that the clipboard text does not have.
  EXPECT_EQ(ReadText(txt), "I just won the Cup!\n");
  EXPECT_EQ(copied, "I just won the Cup!");
  EXPECT_NE(GameEngineSharing::LastShareMessage().find(png.string()), std::string::npos);

  // A second share keeps the first one.
  ASSERT_TRUE(GameEngineSharing::ShareTexture2D("Brasquell", "again", picture));
  EXPECT_NE(GameEngineSharing::LastSharedPicture(), png);
  EXPECT_TRUE(fs::exists(png));
  EXPECT_EQ(ReadText(txt), "I just won the Cup!\n");
}

TEST_F(Sharing, RefusesWhenTheBuildSaysNoAndSurvivesAFailingClipboard) {
  Texture picture(4, 4);
  Build(false);
  EXPECT_FALSE(GameEngineSharing::IsSupported());
  EXPECT_FALSE(GameEngineSharing::ShareTexture2D("Brasquell", "text", picture));
  // The refusal comes before anything is written, so not even the folder appears.
  EXPECT_FALSE(fs::exists(dir_ / "shared"));

  Build(true);
  // A failing clipboard does not undo the files.
  GameEngineSharing::setClipboardText = [](const std::string&) { return false; };
  EXPECT_TRUE(GameEngineSharing::ShareTexture2D("Brasquell", "text", picture));
  EXPECT_TRUE(fs::exists(GameEngineSharing::LastSharedPicture()));
}

TEST_F(Sharing, FileNamesComeOnlyFromSafeCharacters) {
  struct Case {
    const char* subject;
    const char* stem;
  };
  // Slashes, dots and other marks are dropped and spaces become underscores. Bytes outside ASCII
  // go too: each accented letter in the last case is two bytes, which leaves "t". When nothing
  // remains, the stem is "share".
  for (const Case& c : {Case{"Brasquell", "Brasquell"}, Case{"../../etc/passwd", "etcpasswd"},
                        Case{"/abs/path", "abspath"}, Case{"..", "share"}, Case{"", "share"},
                        Case{"Coastline League 2", "Coastline_League_2"}, Case{"a\\b:c*d?", "abcd"},
                        Case{"\xC3\xA9t\xC3\xA9", "t"}}) {
    SCOPED_TRACE(c.subject);
    EXPECT_EQ(GameEngineSharing::SafeFileStem(c.subject), c.stem);
  }
  EXPECT_LE(GameEngineSharing::SafeFileStem(std::string(500, 'x')).size(), 48u);

  Texture picture(2, 2);
  const auto png = GameEngineSharing::WriteShareFiles(dir_ / "out", "../escape", "t", picture);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->parent_path(), dir_ / "out");
  // This is where the picture would land if the "../" in the subject were kept.
  EXPECT_FALSE(fs::exists(dir_ / "escape-1.png"));
}

TEST_F(Sharing, AFolderThatCannotBeMadeIsAFailureNotACrash) {
  // SetUp only names the folder, so it has to be made before the blocking file can be put in it.
  fs::create_directories(dir_);
  std::ofstream(dir_ / "blocker") << "a file where the folder should be";
  Texture picture(2, 2);
  EXPECT_FALSE(GameEngineSharing::WriteShareFiles(dir_ / "blocker", "x", "t", picture).has_value());
}
