// Saves under a full disk and a process killed in the middle of saving.
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "storage/StorageRecovery.h"

namespace {

using StorageFaultTest = StorageTest;

// A table whose entries agree with each other, so a torn file would show.
GameEnginePropertyList Version(int n) {
  GameEnginePropertyList t;
  t.setInt("Counter", n);
  // The length follows from n, so it can be worked out again from Counter: 137 letters for n = 1,
  // 3097 for n = 81, and 134 for n = 82, where the remainder wraps.
  t.setString("Payload", std::string(static_cast<std::size_t>(100 + (n * 37) % 3000), 'p'));
  for (int i = 0; i < 20; ++i) t.setInt("Entry" + std::to_string(i), n);
  return t;
}

bool Consistent(const GameEnginePropertyList& t) {
  int n = t.getInt("Counter", -1);
  // A missing Counter reads as -1 and is turned down before n goes into the length formula.
  if (n < 0 || t.getString("Payload").size() != static_cast<std::size_t>(100 + (n * 37) % 3000))
    return false;
  for (int i = 0; i < 20; ++i)
    if (t.getInt("Entry" + std::to_string(i), -1) != n) return false;
  return true;
}

TEST_F(StorageFaultTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
  const std::string key = StorageSettings::StorageKeyText();
  ASSERT_TRUE(Version(0).WriteFile(SavePath(), key));
  int lastSeen = 0;
  // Round r waits for 3 + r saves, so the kill comes after a different number of saves each time.
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Without its own copy of the read end, the child cannot go on writing once the parent is
      // gone.
      close(fds[0]);
      Log::SetStderrLevel(LogLevel::Off);
      // The child must not fall out of this loop, or it would run the rest of the test as a second
      // process. It ends by the kill or by _exit, which skips the exit handlers copied from the
      // parent.
      for (int n = lastSeen + 1;; ++n) {
        Version(n).SaveToFile(SavePath(), key);
        char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(0);
      }
    }
    // With the parent's write end closed, a child that dies early makes read return 0 instead of
    // blocking for good.
    close(fds[1]);
    // Let it finish a few saves, then kill it wherever it is.
    char buf;
    // A byte is sent only after a save has returned, so these reads prove that many whole saves.
    for (int i = 0; i < 3 + round; ++i) ASSERT_EQ(read(fds[0], &buf, 1), 1);
    kill(child, SIGKILL);
    // Reaps the child and makes sure it has stopped before the file is read.
    waitpid(child, nullptr, 0);
    close(fds[0]);

    GameEnginePropertyList t;
    ASSERT_TRUE(t.LoadFromFile(SavePath(), key)) << "round " << round;
    EXPECT_TRUE(Consistent(t)) << "round " << round;
    // In round 0 the bytes stand for versions 1, 2 and 3, so Counter is at least 3; it may be
    // higher, as the child goes on saving until the kill lands.
    EXPECT_GE(t.getInt("Counter"), lastSeen + 3 + round);
    lastSeen = t.getInt("Counter");
  }
  // The next save writes a good file, whatever temporary file was left.
  ASSERT_TRUE(Version(1000).WriteFile(SavePath(), key));
  EXPECT_EQ(ReadSave()->getInt("Counter"), 1000);
}

TEST_F(StorageFaultTest, FullFileSystemKeepsThePreviousSave) {
  const auto mnt = dataDir;
  // Without root the mount is not even tried. The small file system covers the data directory, so
  // SavePath() lies on it.
  if (geteuid() != 0 || mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=128k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here; the injected \"no space\" covers this";
  // Runs on a failed ASSERT too, so that TearDown finds the plain directory again.
  struct Unmount {
    std::filesystem::path p;
    ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};

  const std::string key = StorageSettings::StorageKeyText();
  GameEnginePropertyList t = Version(1);
  ASSERT_TRUE(t.SaveToFile(SavePath(), key));
  // SaveToFile also returns true for the failed save below, so only reading back proves this one.
  ASSERT_TRUE(ReadSave());
  {
    // Fill what is left.
    std::ofstream filler(mnt / "filler", std::ios::binary);
    std::string block(4096, 'f');
    // Up to 256 KiB are offered to a 128 KiB file system; the stream turns false at the first
    // write that fails, which ends the loop.
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size());
  }
  LogCapture cap;
  t.setString("Big", std::string(64 * 1024, 'b'));
  EXPECT_TRUE(t.SaveToFile(SavePath(), key));
  EXPECT_TRUE(cap.Contains("failed to save " + SavePath().string()));
  ASSERT_EQ(notices_.size(), 1u);
  auto still = ReadSave();
  ASSERT_TRUE(still);
  EXPECT_EQ(still->getInt("Counter"), 1);
  EXPECT_FALSE(still->Contains("Big"));

  std::filesystem::remove(mnt / "filler");
  ASSERT_TRUE(t.SaveToFile(SavePath(), key));
  EXPECT_TRUE(ReadSave()->Contains("Big"));
}

TEST_F(StorageFaultTest, AnUnreadableSaveInAFolderThatCannotChangeIsLeftAsItIs) {
  // Root may write anywhere, so it gets a read-only file system; others a read-only folder.
  const auto mnt = dataDir;
  const bool root = geteuid() == 0;
  if (root && mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=128k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here; injected rename failures cover this";
  struct Restore {
    std::filesystem::path p;
    bool mounted;
    ~Restore() {
      // Unmounting comes first, so that the permissions are given back to the directory underneath
      // and not to the read-only mount.
      if (mounted) umount2(p.c_str(), MNT_DETACH);
      std::error_code ec;
      std::filesystem::permissions(p, std::filesystem::perms::owner_all, ec);
    }
  } restore{mnt, root};
  const std::string damaged = "not a save, but somebody's data all the same";
  // The temporary stream closes at the end of this statement; a file still open for writing would
  // make the read-only remount fail as busy.
  std::ofstream(SavePath(), std::ios::binary) << damaged;
  if (root)
    ASSERT_EQ(mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=128k"), 0);
  else
    std::filesystem::permissions(
        mnt, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

  // Declared after restore and so destroyed before it: the application is gone by the time the
  // folder becomes writable again.
  Application app;
  GameEngineStorage* s = GameEngineStorage::Instance();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->startupOutcome.kind, StorageRecovery::Outcome::Kind::Untouchable);
  EXPECT_TRUE(s->savingDisabled);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find(root ? "Read-only file system" : "Permission denied"),
            std::string::npos)
      << notices_[0];
  EXPECT_FALSE(s->Save(true));
  s->OnApplicationQuit();
  std::ifstream in(SavePath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

}  // namespace
