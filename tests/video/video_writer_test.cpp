// The FFmpeg video writer, from the game's video module, and its encoder thread: what goes in comes
// back out of the file (pictures, their count and size, the tags), and bad requests fail with a
// reason instead of a broken file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "VideoFile.h"
#include "platform/io/Log.h"
#include "platform/video/VideoEncoderThread.h"
#include "platform/video/VideoLibrary.h"

namespace fs = std::filesystem;

namespace {
class VideoWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("bq_video_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (VideoLibrary::EncoderName().empty()) GTEST_SKIP() << "no encoder on this machine";
  }
  void TearDown() override { fs::remove_all(dir); }

  // A dark picture with a bright square that moves with the frame number.
  static std::vector<std::uint8_t> Picture(int w, int h, int frame) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool square = x >= frame * 2 && x < frame * 2 + 16 && y >= 8 && y < 24;
        std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
        p[0] = square ? 240 : std::uint8_t(20 + x);
        p[1] = square ? 230 : 30;
        p[2] = square ? 40 : std::uint8_t(20 + y);
        p[3] = 255;
      }
    return px;
  }

  fs::path dir;
};

TEST_F(VideoWriterTest, PicturesAndTagsComeBackFromTheFile) {
  VideoSettings s;
  s.path = (dir / "clip").string();
  s.width = 96;
  s.height = 64;
  s.threads = 2;
  auto writer = VideoLibrary::CreateWriter();
  std::string why;
  ASSERT_TRUE(writer->Open(s, &why)) << why;
  const std::string path = writer->path();
  EXPECT_EQ(fs::path(path).parent_path(), dir);
  VideoEncoderThread encoder(std::move(writer));
  constexpr int kFrames = 30;
  std::vector<std::vector<std::uint8_t>> sent;
  for (int f = 0; f < kFrames; ++f) {
    sent.push_back(Picture(s.width, s.height, f));
    auto copy = sent.back();
    ASSERT_TRUE(encoder.Push(std::move(copy), f));
  }
  ASSERT_TRUE(encoder.Finish({{"gamename", "Brasquell"}, {"teamSelf", "Süd & Nord \"1\""}}, &why))
      << why;

  const VideoFile v = VideoFile::Read(path);
  ASSERT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.width, 96);
  EXPECT_EQ(v.height, 64);
  EXPECT_NEAR(v.fps, 60.0, 0.01);
  ASSERT_EQ(v.frames.size(), std::size_t(kFrames));
  EXPECT_EQ(v.tags.at("gamename"), "Brasquell");
  EXPECT_EQ(v.tags.at("teamSelf"), "Süd & Nord \"1\"");
  for (int f : {0, 13, kFrames - 1}) {
    // Lossy, but each picture is close to its own and far from another's.
    EXPECT_LT(MeanDifference(v.frames[f], sent[f]), 8.0) << "frame " << f;
    EXPECT_GT(MeanDifference(v.frames[f], sent[(f + 10) % kFrames]),
              1.5 * MeanDifference(v.frames[f], sent[f]))
        << "frame " << f;
  }
}

TEST_F(VideoWriterTest, BadRequestsFailWithAReason) {
  const struct {
    const char* what;
    std::string path;
    int width, height;
  } cases[] = {
      {"odd width", (dir / "a").string(), 95, 64},
      {"too small", (dir / "b").string(), 8, 8},
      {"no such folder", (dir / "missing" / "c").string(), 64, 64},
  };
  LogCapture log;  // the module's failures reach the game's own log
  for (const auto& c : cases) {
    VideoSettings s;
    s.path = c.path;
    s.width = c.width;
    s.height = c.height;
    auto writer = VideoLibrary::CreateWriter();
    std::string why;
    EXPECT_FALSE(writer->Open(s, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_FALSE(writer->Write(Picture(64, 64, 0).data(), 0, &why)) << c.what;
    EXPECT_FALSE(writer->Close({}, &why)) << c.what;
  }
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(log.Contains("FfmpegVideoWriter: bad picture size 95x64")) << log.lines().size();
  EXPECT_TRUE(log.Contains("FfmpegVideoWriter: cannot write ")) << log.lines().size();
}
}  // namespace
