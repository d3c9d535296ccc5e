/*
 * Runs the Game Center service against its local files and checks what is kept when it starts
 * again. The tests go through the singleton: they unlock, submit or damage a file, call Restart(),
 * then read back the public state, the log and the files in dataDir. Restart() is what makes the
 * service read its files, so a file written by hand counts only after it. The clock and the file
 * operations are replaced where a test needs a fixed time or a failing rename.
 */
#include "analytics_test_support.h"
#include "platform/io/FileOps.h"
#include "profile/Defs.h"
#include "storage/DateTime.h"

namespace {
// Binary mode keeps the bytes as they are, so damaged files can be compared exactly. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

class GameCenterAchievements : public AnalyticsServicesTest {
 protected:
  // The clock hook may refer to a local of the test body, which is gone by now, so it is cleared
  // before the base class does its own teardown.
  void TearDown() override {
    DateTime::SetNowForTests(nullptr);
    AnalyticsServicesTest::TearDown();
  }
  // Looked up on each call, so code after Restart() reaches the service then in force. Do not keep
  // the pointer across a restart.
  GameEngineGameCenter* center() { return GameEngineGameCenter::Instance(); }
  std::vector<std::string> Unlocked() { return center()->unlockedAchievements(); }
};

TEST_F(GameCenterAchievements, UnlockedTwiceIsKeptOnceWithItsFirstTimeAcrossARestart) {
  const DateTime first = *DateTime::FromUtc(2026, 6, 1, 18, 30);
  DateTime now = first;
  // Captures now by reference: assigning to now moves the service's clock without installing the
  // hook again.
  DateTime::SetNowForTests([&] { return now; });
  LogCapture log;
  center()->UnlockAchievement(Defs::achievementFirstWin);
  now = *DateTime::FromUtc(2026, 6, 2);
  center()->UnlockAchievement(Defs::achievementFirstWin);
  center()->SetGameProgress(42.0f);
  Restart();
  // calls() belongs to the running service and begins anew after the restart. Of the four unlocks
  // in this test only this one and the next are counted, which gives the 2 expected below.
  center()->UnlockAchievement(Defs::achievementFirstWin);
  center()->UnlockAchievement(Defs::achievementPenaltyGoal);

  EXPECT_EQ(Unlocked(),
            (std::vector<std::string>{Defs::achievementFirstWin, Defs::achievementPenaltyGoal}));
  // The second unlock came with the clock at 2 June and the third after the restart; neither may
  // replace the time of 1 June 18:30.
  EXPECT_EQ(center()->localService().UnlockedAt(Defs::achievementFirstWin), first);
  EXPECT_EQ(center()->gameProgress(), 42.0f);
  // One capture spans the restart. Three calls unlock this id, yet only the first may log it, so a
  // repeat stays quiet even when the earlier unlock is known from the file alone.
  EXPECT_EQ(log.Count(std::string("GameEngineGameCenter: UnlockAchievement ") +
                      Defs::achievementFirstWin),
            1);
  // Every call is still recorded for the tools.
  EXPECT_EQ(center()->calls().size(), 2u);
  // The files name the account's player: only the account reads them.
  center()->SubmitScore(10, "board_a");
  for (const char* name : {"achievements.plist", "leaderboards.plist"}) {
    SCOPED_TRACE(name);
    // An exact match with mode 0600: a single extra bit for group or others fails, and so does a
    // missing file.
    EXPECT_EQ(std::filesystem::status(dataDir / name).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(GameCenterAchievements, ADamagedFileIsSetAsideAndTheServiceStartsEmpty) {
  struct Case {
    std::string file;
    std::string text;
  };
  // The second text begins with a NUL, so its length is passed: 2 control bytes and the 7 letters
  // of "garbage" make 9. Without the length the string would end at once.
  const std::vector<Case> cases = {
      {"achievements.plist", "<plist><dict><key>Achievements</key><array><dict>"},
      {"leaderboards.plist", std::string("\0\x01garbage", 9)},
  };
  for (const Case& c : cases) {
    center()->UnlockAchievement("ach_a");
    center()->SubmitScore(10, "board_a");
    const auto path = dataDir / c.file;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the restart reads the file.
    std::ofstream(path, std::ios::binary) << c.text;
    LogCapture log;
    Restart();
    ASSERT_NE(center(), nullptr);
    EXPECT_TRUE(log.Contains("GameEngineGameCenterLocalService: " + path.string() + " is damaged"))
        << c.file;
    EXPECT_EQ(ReadText(path.string() + ".damaged"), c.text);
    // Still working, and the fresh file reads back.
    center()->UnlockAchievement("ach_b");
    center()->SubmitScore(20, "board_a");
    Restart();
    EXPECT_TRUE(center()->localService().UnlockedAt("ach_b"));
    // At least 1, since the count depends on the damaged file. With achievements.plist damaged the
    // board keeps the 10 and gains the 20; with leaderboards.plist damaged only the 20 is there.
    EXPECT_GE(center()->localService().scoreCount("board_a"), 1u);
    std::filesystem::remove(path.string() + ".damaged");
  }
}

TEST_F(GameCenterAchievements, DamagedFilesAreNeverWrittenOver) {
  const auto path = dataDir / "achievements.plist";
  // Damaged twice: the first copy is not replaced by the second.
  for (const char* text : {"<plist>first", "<plist>second"}) {
    std::ofstream(path, std::ios::binary) << text;
    Restart();
    ASSERT_NE(center(), nullptr);
  }
  EXPECT_EQ(ReadText(path.string() + ".damaged"), "<plist>first");
  EXPECT_EQ(ReadText(path.string() + ".damaged-2"), "<plist>second");

  // Damaged where it cannot be moved: left alone while the service runs.
  struct NoRename : FileOps {
    // Fails only the rename, with errno set as on a read-only disk; the text expected in the log
    // below is the system's message for EROFS.
    int RenameNoReplace(const char*, const char*) override { return errno = EROFS, -1; }
  } ops;
  std::ofstream(path, std::ios::binary) << "<plist>third";
  {
    // The failing rename lasts for this block only. The writes after it run without it, so the
    // file stays as it is because the service holds back, not because the disk refuses.
    ScopedFileOps scoped(ops);
    LogCapture log;
    Restart();
    ASSERT_NE(center(), nullptr);  // the service loads its files here
    EXPECT_TRUE(log.Contains("could not be moved aside (Read-only file system)"));
  }
  center()->UnlockAchievement("ach_c");
  center()->SetGameProgress(10.0f);
  EXPECT_EQ(ReadText(path), "<plist>third");
}

TEST_F(GameCenterAchievements, EntriesThatMakeNoSenseAreSkipped) {
  // Of the five entries two survive: the first "ok" and "OK". The integer id, the bare string and
  // the repeated "ok" are dropped one by one without losing the rest, and a progress that is text
  // reads as no progress.
  std::ofstream(dataDir / "achievements.plist")
      << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Achievements</key><array>"
         "<dict><key>ID</key><string>ok</string></dict>"
         "<dict><key>ID</key><integer>3</integer></dict>"
         "<string>stray</string>"
         "<dict><key>ID</key><string>ok</string></dict>"
         "<dict><key>ID</key><string>OK</string></dict>"
         "</array><key>GameProgress</key><string>lots</string></dict></plist>";
  Restart();
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{"ok", "OK"}));  // ids keep their letter case
  EXPECT_EQ(center()->gameProgress(), std::nullopt);
}

TEST_F(GameCenterAchievements, IndexFormsUseTheBuildConfigurationLists) {
  LogCapture log;
  // The int32_t type picks the overload that takes an index instead of an id. Index 1 gives ach_b,
  // while 2 and -1 lie outside the list and are logged, hence the count of 2.
  center()->UnlockAchievement(int32_t{1});
  center()->UnlockAchievement(int32_t{2});
  center()->UnlockAchievement(int32_t{-1});
  center()->SubmitScore(10, int32_t{0});
  center()->SubmitScore(10, int32_t{1});
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"ach_b"});
  EXPECT_EQ(log.Count("GameEngineGameCenter: no achievement at index"), 2);
  EXPECT_EQ(center()->localService().scoreCount("board_a"), 1u);
  EXPECT_TRUE(log.Contains("GameEngineGameCenter: no leaderboard at index 1"));
}
