/*
 * Checks the binary format that stores a clip's samples on disk: Encode and Decode work on byte
 * strings, Write and Read on files. The reader states the rate, channels and frame count it
 * expects, and a file that disagrees is refused just like a damaged one. Refusal is an empty
 * optional, with the reason in an optional string, so a caller can tell it from a valid clip
 * without samples.
 */
#include "platform/audio/ClipCacheFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/io/FileOps.h"

namespace {
std::vector<float> Odd() {
  // Values a text or 16-bit format would lose: they come back bit for bit.
  return {0.0f, -0.0f, 1e-40f, -0.999999f, 3.0f, std::numeric_limits<float>::min(), 0.1f, -2.5f};
}

// Compares bit patterns because == calls 0.0 and -0.0 equal and would miss a lost sign.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}
}  // namespace

TEST(ClipCacheFile, RoundTripsSamplesBitForBit) {
  for (int channels : {1, 2}) {
    // The eight samples are 8 frames in mono and 4 in stereo, so Decode must be told 8 / channels.
    std::string why;
    auto out = ClipCacheFile::Decode(ClipCacheFile::Encode(22050, channels, Odd()), 22050, channels,
                                     8 / channels, &why);
    ASSERT_TRUE(out) << why;
    EXPECT_TRUE(SameBits(*out, Odd()));
  }
  auto empty = ClipCacheFile::Decode(ClipCacheFile::Encode(44100, 1, {}), 44100, 1, 0, nullptr);
  // Zero samples are a valid clip: the optional is set and holds an empty vector. The null reason
  // pointer is accepted too.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(ClipCacheFile, RefusesDamagedOrForeignFilesWithAReason) {
  const std::string good = ClipCacheFile::Encode(22050, 1, Odd());
  struct Case {
    const char* what;
    // The lambdas that use `good` capture it by reference, so it must stay alive for the whole
    // loop.
    std::function<std::string()> bytes;
    int rate, frames;
    const char* why;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }, 22050, 8, "not a clip cache file"},
      {"a WAV file", [] { return std::string("RIFF....WAVEfmt ") + std::string(40, '\0'); }, 22050,
       8, "not a clip cache file"},
      {"cut short", [&] { return good.substr(0, good.size() - 1); }, 22050, 8,
       "cut short or too long"},
      {"header only", [&] { return good.substr(0, 32); }, 22050, 8, "cut short or too long"},
      {"a byte too many", [&] { return good + 'x'; }, 22050, 8, "cut short or too long"},
      {"a sample changed",
       [&] {
         // Byte 40 lies behind the 32 header bytes, in the third float ((40 - 32) / 4 = 2). Size
         // and header stay correct, so only a check over the samples themselves can notice the
         // flipped bit.
         std::string b = good;
         b[40] ^= 0x01;
         return b;
       },
       22050, 8, "damaged samples"},
      {"another rate", [&] { return good; }, 44100, 8, "a clip of another format or length"},
      {"another length", [&] { return good; }, 22050, 9, "a clip of another format or length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(ClipCacheFile::Decode(c.bytes(), c.rate, 1, c.frames, &why));
    EXPECT_EQ(why, c.why);
  }
}

TEST(ClipCacheFile, WritesAndReadsFiles) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "bq_clip_cache_test";
  // Removes what an aborted earlier run may have left, so the folder holds just what this test
  // writes.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(Files::EnsureDirectory(dir));
  std::string why;
  ASSERT_TRUE(ClipCacheFile::Write(dir / "a.clip", 32000, 1, Odd(), &why)) << why;
  auto back = ClipCacheFile::Read(dir / "a.clip", 32000, 1, 8, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_TRUE(SameBits(*back, Odd()));
  // Missing, or larger than the expected clip: read no further than needed.
  EXPECT_FALSE(ClipCacheFile::Read(dir / "missing.clip", 32000, 1, 8, nullptr));
  // The file holds 8 frames and 4 are expected, so it is refused and not shortened.
  EXPECT_FALSE(ClipCacheFile::Read(dir / "a.clip", 32000, 1, 4, nullptr));
  // A folder that cannot be written to: false and a reason, no exception.
  EXPECT_FALSE(ClipCacheFile::Write(dir / "a.clip" / "b.clip", 32000, 1, Odd(), &why));
  // a.clip is a regular file, so using it as a folder fails for any user, even one who may write
  // everywhere.
  EXPECT_FALSE(why.empty());
  std::filesystem::remove_all(dir);
}
