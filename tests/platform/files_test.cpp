/*
 * Exercises file replacement, reading and directory creation on real files in a temporary folder,
 * then the choice of data and config folders. Failures are injected by installing a FileOps
 * subclass through ScopedFileOps: it overrides single system calls and passes the rest to the base
 * class. The replacement tests start from a folder holding one file with known contents, so a
 * changed text or a second entry shows what a save left behind. The folder tests work on the
 * process environment instead, which their fixture saves first.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/io/FileOps.h"
#include "platform/io/Paths.h"

namespace {
namespace fs = std::filesystem;

// Fails one kind of operation, as a full disk or a broken device would.
struct FailingOps : FileOps {
  // Selects the one call that fails; with None everything passes through. `writes` counts calls
  // only in the ShortThenNoSpace case.
  enum class What { None, Open, Write, ShortThenNoSpace, Fsync, Rename } what = What::None;
  int writes = 0;
  int Open(const char* p, int f, int m) override {
    // Fails the way the system call does: errno is set first, then the comma expression yields -1.
    if (what == What::Open) return errno = EACCES, -1;
    return FileOps::Open(p, f, m);
  }
  long Write(int fd, const void* d, std::size_t n) override {
    if (what == What::Write) return errno = EIO, -1;
    if (what == What::ShortThenNoSpace) {
      // The first write really stores half and reports the short count, 2048 of 4096 bytes, so the
      // caller has to come back for the rest and meets the full disk with a partial file already
      // there.
      if (writes++ == 0) return FileOps::Write(fd, d, n / 2);
      return errno = ENOSPC, -1;
    }
    return FileOps::Write(fd, d, n);
  }
  int Fsync(int fd) override {
    if (what == What::Fsync) return errno = EIO, -1;
    return FileOps::Fsync(fd);
  }
  int Rename(const char* a, const char* b) override {
    // By this point the new contents have been written, so this case shows that even a finished
    // temporary is removed when it cannot take the target's place.
    if (what == What::Rename) return errno = EXDEV, -1;
    return FileOps::Rename(a, b);
  }
};

class AtomicReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("bq_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    target = dir / "gameData.plist";
    std::ofstream(target) << "old contents";
  }
  void TearDown() override { fs::remove_all(dir); }
  // Counts the entries directly in `dir`, folders and links included, without descending. A result
  // of 1 after a save means only the target is there.
  int FilesInDir() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), {}));
  }
  fs::path dir, target;
};
}  // namespace

TEST_F(AtomicReplaceTest, WritesTheNewContents) {
  std::string err;
  ASSERT_TRUE(Files::AtomicReplace(target, "new contents", &err)) << err;
  EXPECT_EQ(*Files::ReadAll(target), "new contents");
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(AtomicReplaceTest, EveryFailureKeepsTheOldFileAndLeavesNoTemporary) {
  using W = FailingOps::What;
  for (W what : {W::Open, W::Write, W::ShortThenNoSpace, W::Fsync, W::Rename}) {
    FailingOps ops;
    ops.what = what;
    // Declared after `ops` and inside the loop, so it is destroyed before the object it refers to
    // and each case starts with its own operations.
    ScopedFileOps scoped(ops);
    std::string err;
    EXPECT_FALSE(Files::AtomicReplace(target, std::string(4096, 'x'), &err)) << int(what);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(*Files::ReadAll(target), "old contents") << int(what);
    EXPECT_EQ(FilesInDir(), 1) << int(what);
  }
}

TEST_F(AtomicReplaceTest, ReadAllRefusesMissingAndOversizedFiles) {
  std::string err;
  EXPECT_FALSE(Files::ReadAll(dir / "missing", 100, &err));
  // "old contents" is 12 bytes, over the limit of 3; the limit of 100 above leaves absence as the
  // only reason to fail.
  EXPECT_FALSE(Files::ReadAll(target, 3, &err));
  EXPECT_EQ(err, "file too large");
}

namespace {
// Uses lstat, so a link reports its own mode and not its target's. The result includes the set-id
// and sticky bits, and is -1 when the path cannot be examined, which equals no real mode.
int Mode(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
}  // namespace

TEST_F(AtomicReplaceTest, NewFilesAndFoldersArePrivate) {
  const fs::path deep = dir / "made" / "here";
  // Both levels are missing here, so the parent made along the way must be as private as the
  // folder asked for.
  ASSERT_TRUE(Files::EnsureDirectory(deep));
  EXPECT_EQ(Mode(dir / "made"), 0700);
  EXPECT_EQ(Mode(deep), 0700);
  // A folder that was there keeps its mode.
  fs::permissions(dir, fs::perms(0755));
  ASSERT_TRUE(Files::EnsureDirectory(dir));
  EXPECT_EQ(Mode(dir), 0755);

  ASSERT_TRUE(Files::AtomicReplace(deep / "new.plist", "x"));
  EXPECT_EQ(Mode(deep / "new.plist"), 0600);
  // Replacing an existing readable-by-all file makes it private too.
  fs::permissions(target, fs::perms(0644));
  ASSERT_TRUE(Files::AtomicReplace(target, "y"));
  EXPECT_EQ(Mode(target), 0600);
}

TEST_F(AtomicReplaceTest, ALinkIsReplacedThroughItsTargetAndOtherKindsAreRefused) {
  const fs::path real = dir / "real" / "save.plist";
  fs::create_directories(real.parent_path());
  std::ofstream(real) << "old";
  const fs::path link = dir / "link.plist";
  // The link's text is relative, so it has to be resolved against the folder holding the link, not
  // the working directory.
  fs::create_symlink(fs::path("real") / "save.plist", link);
  ASSERT_TRUE(Files::AtomicReplace(link, "through the link"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(*Files::ReadAll(real), "through the link");
  // One entry means no temporary stayed behind next to the real file either.
  EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), {}), 1);

  fs::create_symlink(dir / "nowhere", dir / "dangling");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const char* name : {"dangling", "folder", "pipe"}) {
    SCOPED_TRACE(name);
    std::string err;
    EXPECT_FALSE(Files::AtomicReplace(dir / name, "x", &err));
    EXPECT_FALSE(err.empty());
  }
  // A refusal must leave each of them as it was; in particular the dangling link must not have its
  // missing target created.
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST_F(AtomicReplaceTest, TemporaryNamesAreFreshAndLeftoversAreRemoved) {
  // What a save killed halfway leaves, next to files that are not ours.
  for (const char* name : {".gameData.plist.tmp123456", ".gameData.plist.tmp-99-0-1",
                           "gameData.plist.tmp", "other.plist.tmp", ".other.plist.tmp1"})
    std::ofstream(dir / name) << "partial";
  fs::create_symlink("/nonexistent", dir / ".gameData.plist.tmp-link");
  // The four are both hidden names starting with .gameData.plist.tmp, the plain
  // gameData.plist.tmp, and the link, which is removed itself although it points nowhere.
  EXPECT_EQ(Files::RemoveStaleTemporaries(target), 4);
  EXPECT_TRUE(fs::exists(dir / "other.plist.tmp"));
  EXPECT_TRUE(fs::exists(dir / ".other.plist.tmp1"));
  EXPECT_EQ(*Files::ReadAll(target), "old contents");

  // Every temporary name is new, and opened so that nothing in its place is used.
  struct Recording : FileOps {
    std::vector<std::string> names;
    std::vector<int> flags;
    int Open(const char* p, int f, int m) override {
      // Only opens that may create a file are recorded; others pass through unrecorded, so three
      // saves must give exactly three names.
      if (f & O_CREAT) names.push_back(p), flags.push_back(f);
      return FileOps::Open(p, f, m);
    }
  } ops;
  {
    ScopedFileOps scoped(ops);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Files::AtomicReplace(target, "v" + std::to_string(i)));
  }
  ASSERT_EQ(ops.names.size(), 3u);
  EXPECT_NE(ops.names[0], ops.names[1]);
  EXPECT_NE(ops.names[1], ops.names[2]);
  for (int f : ops.flags) {
    // O_EXCL makes the open fail if the name already exists, and O_NOFOLLOW if its last part is a
    // link.
    EXPECT_TRUE(f & O_EXCL);
    EXPECT_TRUE(f & O_NOFOLLOW);
  }
}

TEST_F(AtomicReplaceTest, ReadAllNeverBlocksOnAPipeOrAFolder) {
  // Nobody opens the writing end, so a plain blocking open for reading would hang the test instead
  // of failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::string err;
  EXPECT_FALSE(Files::ReadAll(dir / "pipe", 100, &err));
  EXPECT_EQ(err, "not a regular file");
  EXPECT_FALSE(Files::ReadAll(dir, 100, &err));
  EXPECT_EQ(err, "not a regular file");
}

// HOME and the XDG variables unset and restored around one test.
class UnsetHome : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVars) {
      const char* value = std::getenv(v);
      // Copied into a string before unsetenv, because the pointer from getenv need not survive a
      // change to the environment. An empty optional records a variable that was not set, as
      // distinct from one set to nothing.
      saved_.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(v);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved_)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
  }
  static constexpr const char* kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(UnsetHome, DataGoesToTheAccountsHomeFromThePasswordDatabase) {
  passwd* pw = ::getpwuid(::getuid());
  if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/')
    GTEST_SKIP() << "this account has no home in the password database";
  // Copied at once: getpwuid returns storage that a later lookup may overwrite.
  const fs::path home = pw->pw_dir;
  EXPECT_EQ(Paths::DataDir(), home / ".local/share/brasquell");
  EXPECT_EQ(Paths::ConfigDir(), home / ".config/brasquell");
  // A relative HOME is no home either; XDG values must be absolute too.
  ::setenv("HOME", "relative/home", 1);
  ::setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(Paths::DataDir(), home / ".local/share/brasquell");
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(Paths::DataDir(), fs::path("/srv/data/brasquell"));
}
