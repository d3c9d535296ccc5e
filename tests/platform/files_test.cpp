#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/io/FileOps.h"

namespace {
namespace fs = std::filesystem;

// Fails one kind of operation, as a full disk or a broken device would.
struct FailingOps : FileOps {
  enum class What { None, Open, Write, ShortThenNoSpace, Fsync, Rename } what = What::None;
  int writes = 0;
  int Open(const char* p, int f, int m) override {
    if (what == What::Open) return errno = EACCES, -1;
    return FileOps::Open(p, f, m);
  }
  long Write(int fd, const void* d, std::size_t n) override {
    if (what == What::Write) return errno = EIO, -1;
    if (what == What::ShortThenNoSpace) {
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
    if (what == What::Rename) return errno = EXDEV, -1;
    return FileOps::Rename(a, b);
  }
};

class AtomicReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bq_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    target = dir / "gameData.plist";
    std::ofstream(target) << "old contents";
  }
  void TearDown() override { fs::remove_all(dir); }
  int FilesInDir() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }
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
  EXPECT_FALSE(Files::ReadAll(target, 3, &err));
  EXPECT_EQ(err, "file too large");
}
