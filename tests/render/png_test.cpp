/*
 * Checks that WritePng stores every pixel exactly and leaves the file already there untouched when
 * it fails. Each test gets its own temporary folder, writes generated pixels and reads the result
 * back from disk, through stb_image where the pixels matter. FullDisk takes the place of the file
 * operations while a ScopedFileOps holds it, so that a write or the final rename fails on demand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/io/FileOps.h"
#include "platform/render/Texture.h"

namespace {
namespace fs = std::filesystem;

// A disk that fills up after `room` bytes, or refuses the rename.
struct FullDisk : FileOps {
  // Bytes still accepted; Write lowers it by what really went out.
  long room = 0;
  bool refuseRename = false;
  long Write(int fd, const void* data, std::size_t size) override {
    if (room <= 0) {
      errno = ENOSPC;
      return -1;
    }
    // A write that crosses the limit comes back short before any error: with 100 bytes of room and
    // 300 offered, 100 are written and the next call gets ENOSPC.
    long n = FileOps::Write(fd, data, std::min<std::size_t>(size, static_cast<std::size_t>(room)));
    if (n > 0) room -= n;
    return n;
  }
  int Rename(const char* from, const char* to) override {
    if (refuseRename) {
      errno = EACCES;
      return -1;
    }
    return FileOps::Rename(from, to);
  }
};

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share files; clearing it first removes what an
    // aborted run left.
    dir = fs::temp_directory_path() /
          ("bq_png_test_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Decodes with another reader, as an image viewer would.
  static std::vector<glm::u8vec4> Read(const fs::path& file, int* w, int* h, int* channels) {
    // The 4 asks for RGBA pixels whatever the file stores, with alpha 255 where it has none, while
    // channels still reports the file's own count.
    unsigned char* data = stbi_load(file.c_str(), w, h, channels, 4);
    if (!data) return {};
    std::vector<glm::u8vec4> px(reinterpret_cast<glm::u8vec4*>(data),
                                reinterpret_cast<glm::u8vec4*>(data) + (*w) * (*h));
    stbi_image_free(data);
    return px;
  }
  fs::path dir;
};

// Every byte value in every channel, in rows that do not repeat (filters and runs see it all).
std::vector<glm::u8vec4> Picture(int w, int h, bool withAlpha) {
  std::vector<glm::u8vec4> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The cast wraps at 256: x = 40, y = 0 gives 280, stored as 24.
      auto v = static_cast<std::uint8_t>(x * 7 + y * 13);
      px[static_cast<std::size_t>(y) * w + x] = {
          v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(x ^ y),
          withAlpha ? static_cast<std::uint8_t>(y * 5 + x) : std::uint8_t{255}};
    }
  return px;
}
}  // namespace

TEST_F(PngTest, PicturesComeBackExactly) {
  struct Case {
    int w, h;
    bool alpha;
    int channels;  // what the file stores: an opaque picture leaves its alpha out
  };
  for (Case c : {Case{1, 1, false, 3}, Case{257, 3, false, 3}, Case{64, 40, true, 4},
                 Case{3, 130, true, 4}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto px = Picture(c.w, c.h, c.alpha);
    fs::path file = dir / "shot.png";
    ASSERT_TRUE(WritePng(file.string(), c.w, c.h, px));
    int w = 0, h = 0, channels = 0;
    auto back = Read(file, &w, &h, &channels);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(back, px);
  }
}

TEST_F(PngTest, AFailedWriteKeepsTheOldPictureAndSaysSo) {
  fs::path file = dir / "shot.png";
  auto px = Picture(16, 16, false);
  ASSERT_TRUE(WritePng(file.string(), 16, 16, px));
  std::ifstream in(file, std::ios::binary);
  std::string before{std::istreambuf_iterator<char>(in), {}};
  in.close();
  // No pixels for the size asked, no size, a folder that is not there.
  EXPECT_FALSE(WritePng(file.string(), 17, 16, px));
  EXPECT_FALSE(WritePng(file.string(), 0, 16, {}));
  EXPECT_FALSE(WritePng((dir / "missing" / "shot.png").string(), 16, 16, px));
  for (bool refuseRename : {false, true}) {
    FullDisk disk;
    // 1 << 20 bytes is far more than the 1024 raw bytes of this picture, so the write succeeds and
    // the rename is what fails.
    disk.room = refuseRename ? 1 << 20 : 100;  // the picture is more than 100 bytes
    disk.refuseRename = refuseRename;
    ScopedFileOps use(disk);
    // The alpha here differs from the saved picture's, so an overwrite would show in the byte
    // comparison below.
    EXPECT_FALSE(WritePng(file.string(), 16, 16, Picture(16, 16, true)));
  }
  std::ifstream again(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}
