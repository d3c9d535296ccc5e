/*
 * Encodes clips as 16-bit PCM WAV data, decodes them again and checks that what comes back is
 * within the format's precision. Out-of-range samples are clamped when written. Broken inputs are
 * cut and patched from a valid file, and each must be refused with its own reason, which tells
 * whether the decoder failed at the intended point.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/FileOps.h"

namespace {
// The ramp climbs from -1 to just below 1 over 1000 frames, and one more frame lies out of range:
// 1001 samples in mono, 2002 in stereo.
AudioClip Ramp(int channels) {
  AudioClip c;
  c.sampleRate = 22050;
  c.channels = channels;
  for (int i = 0; i < 1000 * channels; ++i)
    c.samples().push_back(-1.0f + 2.0f * i / (1000 * channels));
  c.samples().push_back(1.7f);  // beyond full scale: written clamped
  if (channels == 2) c.samples().push_back(-3.0f);
  return c;
}
}  // namespace

TEST(WavFile, RoundTripsMonoAndStereoWithinOneStep) {
  for (int channels : {1, 2}) {
    AudioClip in = Ramp(channels);
    std::string error;
    auto out = WavFile::Decode(WavFile::Encode(in), &error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(out->channels, channels);
    EXPECT_EQ(out->sampleRate, 22050);
    ASSERT_EQ(out->samples().size(), in.samples().size());
    // Leaves out the last frame, which is clamped and so cannot match its input; the line after
    // the loop checks it. The tolerance is about two steps of 1/32768.
    for (size_t i = 0; i + channels < in.samples().size(); ++i)
      EXPECT_NEAR(out->samples()[i], in.samples()[i], 1.0f / 16000) << i;
    EXPECT_NEAR(out->samples()[in.samples().size() - channels], 1.0f, 1e-4f);
  }
}

TEST(WavFile, WritesAFileThatReadsBack) {
  auto path = std::filesystem::path(::testing::TempDir()) / "bq_wav_test.wav";
  std::string error;
  ASSERT_TRUE(WavFile::Write(Ramp(1), path, &error)) << error;
  auto bytes = Files::ReadAll(path);
  ASSERT_TRUE(bytes);
  // 44 header bytes and two bytes for each of the 1001 samples.
  EXPECT_EQ(bytes->size(), 44u + 2u * 1001u);
  EXPECT_TRUE(WavFile::Decode(*bytes, &error));
  std::filesystem::remove(path);
}

TEST(WavFile, RefusesWhatItCannotRead) {
  std::string good = WavFile::Encode(Ramp(1));
  std::string eightBit = good;
  // Byte 34 is the low byte of the bits-per-sample field in the format chunk.
  eightBit[34] = 8;
  // Keeps the 44 header bytes and 16 bytes of sound, while the data chunk still announces 2002.
  std::string truncated = good.substr(0, 60);
  std::string noData = good.substr(0, 36);
  // Keeps the 12-byte RIFF header and drops the 24-byte format chunk, so the data chunk comes
  // first.
  std::string dataFirst = good.substr(0, 12) + good.substr(36);
  const std::pair<std::string, std::string> cases[] = {{"", "not a WAV file"},
                                                       {"RIFF....WAVX", "not a WAV file"},
                                                       {eightBit, "only 16-bit PCM is read"},
                                                       {truncated, "truncated chunk"},
                                                       {noData, "no audio data"},
                                                       {dataFirst, "data before format"}};
  for (const auto& [bytes, why] : cases) {
    std::string error;
    EXPECT_FALSE(WavFile::Decode(bytes, &error)) << why;
    EXPECT_EQ(error, why);
  }
}
