/*
 * Starts the game's storage against real files and checks both the table in memory and the bytes
 * on disk. A test prepares the save file, builds an Application and calls
 * GameEngineStorage::Instance(), which loads the file, counts the start and saves again;
 * ReadSave() then shows what reached the disk. The fixture's clock, version, notices and reset
 * counter stand in for the outside world and carry over from one start to the next within a test.
 * Whatever a start should find, such as a planted file, has to be in place before Instance() runs.
 * Failing file operations are put in only for the call under test.
 */
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "storage/GameEngineCrypt.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"

namespace {

using GameEngineStorageTest = StorageTest;

// Gives the raw, still enciphered content, so files can be compared byte for byte. A file that
// cannot be opened yields an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream closes at the end of the statement, so the whole content is written before
// the storage opens the file.
void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// With no save on disk the missing file is only logged. The previous version then reads as 0.0,
// which differs from 1.2, so the first start also counts as a version change and rateResets_ goes
// to 1.
TEST_F(GameEngineStorageTest, FirstStart) {
  Application app;
  LogCapture cap;
  GameEngineStorage* s = GameEngineStorage::Instance();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->storageFileName, "gameData.plist");
  EXPECT_EQ(s->plist.getInt("StartCount"), 1);
  EXPECT_EQ(s->plist.getString("LastPlayedVersion"), "1.2");
  EXPECT_EQ(s->plist.getDate("InstallDate"), now_);
  EXPECT_EQ(s->plist.getDate("InstallVersionDate"), now_);
  EXPECT_EQ(s->installDate, now_);
  EXPECT_EQ(s->startDate, now_);
  EXPECT_EQ(s->lastPlayedSeconds, 0);
  EXPECT_TRUE(cap.Contains("GameEngineStorage: app start count is 1"));
  EXPECT_TRUE(cap.Contains("GameEngineStorage: Version upgrade from 0.0 to 1.2"));
  EXPECT_TRUE(
      cap.Contains("GameEnginePropertyList: File not found: '" + SavePath().string() + "'"));
  EXPECT_EQ(rateResets_, 1);
  auto saved = ReadSave();
  ASSERT_TRUE(saved);
  // Start-up itself saves, so the new start count is on disk before any pause or quit.
  EXPECT_EQ(*saved, s->plist);
  // The key never reaches the log.
  for (const auto& line : cap.lines())
    EXPECT_EQ(line.text.find(StorageSettings::StorageKeyText()), std::string::npos) << line.text;
}

// Three starts an hour apart. The second has the same version and keeps both dates; the third has
// another version and moves installVersionDate but not installDate.
TEST_F(GameEngineStorageTest, LaterStartsKeepOrMoveTheVersionDates) {
  const DateTime first = now_;
  {
    Application app;
    GameEngineStorage::Instance();
  }
  Advance(3600);
  {
    Application app;
    GameEngineStorage* s = GameEngineStorage::Instance();
    EXPECT_EQ(s->plist.getInt("StartCount"), 2);
    EXPECT_EQ(s->installVersionDate, first);
    // The counter belongs to the fixture and adds up over the starts: still 1 here, 2 after the
    // version changes below.
    EXPECT_EQ(rateResets_, 1);
  }
  Advance(3600);
  version_ = "1.1";  // a downgrade counts as a change too
  {
    Application app;
    LogCapture cap;
    GameEngineStorage* s = GameEngineStorage::Instance();
    EXPECT_EQ(s->plist.getInt("StartCount"), 3);
    EXPECT_EQ(s->plist.getString("LastPlayedVersion"), "1.1");
    EXPECT_EQ(s->installDate, first);
    EXPECT_EQ(s->installVersionDate, now_);
    EXPECT_EQ(rateResets_, 2);
    EXPECT_TRUE(cap.Contains("GameEngineStorage: Version upgrade from 1.2 to 1.1"));
  }
}

// Each save writes the total so far, not an addition to what the file holds. After 100 and 50 more
// seconds the file must say 150; adding the running total to the stored 100 would give 250.
TEST_F(GameEngineStorageTest, PlayTimeIsSavedOnPauseAndQuitAndNeverCountedTwice) {
  {
    Application app;
    GameEngineStorage* s = GameEngineStorage::Instance();
    // Fractions are cut when read as whole seconds: 100.7 gives 100.
    Advance(100.7);
    EXPECT_EQ(s->playedSeconds(), 100);
    app.SendMinimized(true);
    EXPECT_EQ(ReadSave()->getInt("PlayTimeSeconds"), 100);
    Advance(50);
    app.SendMinimized(false);
    app.SendFocus(false);  // losing focus pauses too
    EXPECT_EQ(ReadSave()->getInt("PlayTimeSeconds"), 150);
    app.SendFocus(true);
    Advance(10);
    app.Quit();
    app.Run(true);
    EXPECT_EQ(ReadSave()->getInt("PlayTimeSeconds"), 160);
  }
  GameEngineStorage::ResetForTests();
  Advance(1000);  // time between runs does not count
  Application app;
  GameEngineStorage* s = GameEngineStorage::Instance();
  // The stored total is the base of the new run: 160 plus the 5 seconds below gives 165, with the
  // 1000 seconds in between left out.
  EXPECT_EQ(s->lastPlayedSeconds, 160);
  Advance(5);
  EXPECT_EQ(s->playedSeconds(), 165);
}

TEST_F(GameEngineStorageTest, NegativeStoredPlayTimeStartsAtZero) {
  GameEnginePropertyList t;
  t.setInt("PlayTimeSeconds", -20);
  // Enciphered with the storage's own key, so the file loads normally and the negative value
  // itself is what gets tested.
  ASSERT_TRUE(t.WriteFile(SavePath(), StorageSettings::StorageKeyText()));
  Application app;
  EXPECT_EQ(GameEngineStorage::Instance()->lastPlayedSeconds, 0);
}

TEST_F(GameEngineStorageTest, DamagedFilesAreSetAsideAndTheGameStartsAfresh) {
  GameEnginePropertyList good;
  // Forty entries make the text more than a thousand bytes long, so the middle of the file lies
  // among the entries, far from the last block with its padding.
  for (int i = 0; i < 40; ++i) good.setString("Key" + std::to_string(i), std::string(20, 'v'));
  good.setInt("StartCount", 7);
  const std::string key = StorageSettings::StorageKeyText();
  const std::string cipher = *GameEngineCrypt::encrypt(*PropertyListWriter::Write(good), key);
  std::string flipped = cipher;
  // In ECB mode a changed bit garbles just its own 16-byte block. The padding at the end stays
  // intact, so the failure can show at a later step than the padding check; the case therefore
  // expects only the common prefix of the log line.
  flipped[cipher.size() / 2] ^= 0x10;
  // Cutting 5 bytes leaves a length that is no multiple of 16, which decryption refuses outright.
  // Cutting 16 leaves whole blocks, but the last one no longer holds the padding.
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"zero bytes", "", "GameEnginePropertyList: Can't decrypt file"},
      {"truncated", cipher.substr(0, cipher.size() - 5),
       "GameEnginePropertyList: Can't decrypt file"},
      {"truncated to whole blocks", cipher.substr(0, cipher.size() - 16),
       "GameEnginePropertyList: "},
      {"bit flipped", flipped, "GameEnginePropertyList: "},
      {"wrong key",
       *GameEngineCrypt::encrypt(*PropertyListWriter::Write(good),
                                 "0123456789abcdef0123456789abcdef"),
       "GameEnginePropertyList: Can't decrypt file"},
      {"plain document", *PropertyListWriter::Write(good), "GameEnginePropertyList: "},
      {"larger than can be read", std::string(PropertyListReader::kMaxDocumentBytes + 32, 'x'),
       "file too large"},
  };
  // The name contains the fixture's time in UTC. Nothing advances the clock in the loop, so each
  // case expects this same name.
  const std::filesystem::path aside = dataDir / "gameData.plist.unreadable-20260301T120000Z";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(SavePath(), c.bytes);
    notices_.clear();
    GameEngineStorage::ResetForTests();
    Application app;
    LogCapture cap;
    GameEngineStorage* s = GameEngineStorage::Instance();
    ASSERT_TRUE(s);
    EXPECT_TRUE(cap.Contains(c.line));
    // The old file is kept, byte for byte, under a name that says when.
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    EXPECT_EQ(s->startupOutcome.kind, StorageRecovery::Outcome::Kind::SetAside);
    EXPECT_EQ(s->startupOutcome.keptAs, aside);
    // The unreadable file has been moved away, so saving can go on without overwriting it.
    EXPECT_FALSE(s->savingDisabled);
    // The player is told once, with where the old file is.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("could not be read"), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find(aside.string()), std::string::npos) << notices_[0];
    // Start-up went on, with what could be read, and wrote a good file.
    EXPECT_GE(s->plist.getInt("StartCount"), 1);
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, s->plist);
    // Frees the name for the next case, which is set aside at the same clock time.
    std::filesystem::remove(aside);
  }
}

TEST_F(GameEngineStorageTest, ASaveWithoutReadPermissionIsSetAside) {
  if (geteuid() == 0)
    GTEST_SKIP() << "running as root, who reads a mode-000 file; the folder, pipe and "
                    "socket cases of UnreadableSaveTest cover files the game cannot read";
  GameEnginePropertyList old;
  old.setInt("StartCount", 9);
  ASSERT_TRUE(old.WriteFile(SavePath(), StorageSettings::StorageKeyText()));
  const std::string bytes = ReadBytes(SavePath());
  std::filesystem::permissions(SavePath(), std::filesystem::perms::none);
  Application app;
  LogCapture cap;
  GameEngineStorage* s = GameEngineStorage::Instance();
  ASSERT_TRUE(s);
  EXPECT_TRUE(cap.Contains("Permission denied"));
  EXPECT_EQ(s->startupOutcome.kind, StorageRecovery::Outcome::Kind::SetAside);
  // The kept file can still have the mode set above, so the test grants itself read access before
  // comparing.
  std::filesystem::permissions(s->startupOutcome.keptAs, std::filesystem::perms::owner_read);
  EXPECT_EQ(ReadBytes(s->startupOutcome.keptAs), bytes);
  ASSERT_EQ(notices_.size(), 1u);
  // Nothing of the stored 9 could be read, so counting begins again at 1.
  EXPECT_EQ(s->plist.getInt("StartCount"), 1);
  EXPECT_TRUE(ReadSave());
}

TEST_F(GameEngineStorageTest, FailedSavesKeepThePreviousFile) {
  Application app;
  GameEngineStorage* s = GameEngineStorage::Instance();
  s->plist.setString("Progress", "old");
  ASSERT_TRUE(s->Save());
  const std::string before = ReadBytes(SavePath());
  using F = FailingFileOps::Fail;
  for (F f : {F::NoSpaceOnWrite, F::NoPermissionOnOpen, F::Fsync}) {
    s->plist.setString("Progress", "new");
    notices_.clear();
    LogCapture cap;
    {
      // Declared before the scope object and so destroyed after it. The block ends before the
      // checks, which read the disk with the normal operations again.
      FailingFileOps ops(f);
      ScopedFileOps scoped(ops);
      EXPECT_FALSE(s->Save());  // the file does not hold the table
    }
    EXPECT_TRUE(cap.Contains("failed to save " + SavePath().string()));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0],
              "Failed to save game data. Check if you have enough space in your internal storage.");
    // A failed save must leave the previous file whole, whichever step failed.
    EXPECT_EQ(ReadBytes(SavePath()), before);
    EXPECT_EQ(s->plist.getString("Progress"), "new");  // the table is unchanged
    // No temporary file is left over.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
      files += e.path().extension() != ".log";
    EXPECT_EQ(files, 1);
    // Brings the table back in line with the file before the next kind of failure.
    s->plist.setString("Progress", "old");
  }
  s->plist.setString("Progress", "next");
  // An earlier failure does not block later saves.
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(ReadSave()->getString("Progress"), "next");
}

TEST_F(GameEngineStorageTest, StartUpGoesOnWhenItsSaveFails) {
  GameEnginePropertyList old;
  old.setInt("StartCount", 5);
  ASSERT_TRUE(old.WriteFile(SavePath(), StorageSettings::StorageKeyText()));
  Application app;
  GameEngineStorage* s;
  {
    // Only the save fails here; the stored 5 is still read and becomes 6 in memory while the file
    // keeps 5.
    FailingFileOps ops(FailingFileOps::Fail::NoPermissionOnOpen);
    ScopedFileOps scoped(ops);
    s = GameEngineStorage::Instance();
  }
  ASSERT_TRUE(s);
  EXPECT_EQ(s->plist.getInt("StartCount"), 6);
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_EQ(ReadSave()->getInt("StartCount"), 5);
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(ReadSave()->getInt("StartCount"), 6);
}

TEST_F(GameEngineStorageTest, StoragePaths) {
  EXPECT_EQ(GameEngineStorage::GetInternalStoragePath("x.plist"), dataDir / "x.plist");
  EXPECT_EQ(GameEngineStorage::GetAbsoluteStoragePath("x.plist"), dataDir / "x.plist");
  EXPECT_EQ(GameEngineStorage::GetAbsoluteExistingStoragePath("x.plist"), dataDir / "x.plist");
  // A data directory that does not exist yet is made by the first save.
  std::filesystem::path sub = dataDir / "deeper" / "still";
  // Has to precede Instance(), whose start-up save creates both missing folders.
  Paths::SetDataDirOverride(sub);
  Application app;
  GameEngineStorage::Instance();
  EXPECT_TRUE(std::filesystem::exists(sub / "gameData.plist"));
}

}  // namespace
