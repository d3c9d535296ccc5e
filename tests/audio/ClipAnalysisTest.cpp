/*
 * Feeds synthetic sine clips with known level, pitch and leading silence to ClipAnalysis and
 * compares the measurements with values worked out by hand. Tolerances cover the limits of
 * windowed measuring, while empty or silent input must give exact zeros.
 */
#include "platform/audio/ClipAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
AudioClip Sine(float hz, float seconds, float amp, int channels = 1, float silenceBefore = 0) {
  AudioClip c;
  c.sampleRate = 22050;
  c.channels = channels;
  int frames = static_cast<int>((seconds + silenceBefore) * c.sampleRate);
  for (int f = 0; f < frames; ++f) {
    // Time is shifted so that the sine starts at phase zero right after the silence; negative
    // times belong to the silence.
    float t = static_cast<float>(f) / c.sampleRate - silenceBefore;
    float x = t < 0 ? 0.0f : amp * std::sin(2 * std::numbers::pi_v<float> * hz * t);
    for (int ch = 0; ch < channels; ++ch) c.samples().push_back(x);
  }
  return c;
}
}  // namespace

TEST(ClipAnalysis, MeasuresLevelLengthAudibleSpanAndClipping) {
  AudioClip c = Sine(1000.0f, 1.0f, 0.5f, 2, 0.25f);
  ClipStats s = ClipAnalysis::Analyze(c);
  EXPECT_NEAR(s.length, 1.25f, 1e-3f);
  EXPECT_NEAR(s.peak, 0.5f, 1e-3f);
  // A sine of amplitude 0.5 has an RMS of 0.354. It sounds for 1 s of 1.25 s, a share of 0.8 of
  // the energy, so the whole clip gives about 0.316.
  EXPECT_NEAR(s.rms, 0.5f / std::sqrt(2.0f) * std::sqrt(0.8f), 0.01f);
  EXPECT_NEAR(s.audibleStart, 0.25f, 0.01f);
  EXPECT_NEAR(s.audibleEnd, 1.25f, 0.01f);
  EXPECT_EQ(s.clipped, 0);
  EXPECT_NEAR(s.centroidHz, 1000.0f, 60.0f);
  // Samples 100 and 101 are the two channels of frame 50: clipping is counted per sample, and
  // exactly 1.0 already counts.
  c.samples()[100] = 1.0f;
  c.samples()[101] = -1.2f;
  EXPECT_EQ(ClipAnalysis::Analyze(c).clipped, 2);
}

TEST(ClipAnalysis, FindsBandsAndPeaks) {
  AudioClip c = Sine(3000.0f, 0.5f, 0.8f);
  EXPECT_GT(ClipAnalysis::BandShare(c, 2500.0f, 3500.0f), 0.95f);
  EXPECT_LT(ClipAnalysis::BandShare(c, 0.0f, 2000.0f), 0.02f);
  EXPECT_NEAR(ClipAnalysis::StrongestFrequency(c, 100.0f, 8000.0f), 3000.0f, 10.0f);
  EXPECT_NEAR(ClipAnalysis::Rms(c, 0.1f, 0.2f), 0.8f / std::sqrt(2.0f), 0.01f);
  // A span that ends before it starts holds nothing and gives 0.
  EXPECT_EQ(ClipAnalysis::Rms(c, 0.4f, 0.1f), 0.0f);
}

TEST(ClipAnalysis, EmptyAndSilentClipsGiveZeros) {
  AudioClip empty;
  ClipStats s = ClipAnalysis::Analyze(empty);
  EXPECT_EQ(s.length, 0.0f);
  EXPECT_EQ(s.peak, 0.0f);
  AudioClip silent = Sine(100.0f, 0.3f, 0.0f);
  // Without any energy there is nothing to divide by, so the result has to be 0 and not NaN.
  EXPECT_EQ(ClipAnalysis::Analyze(silent).centroidHz, 0.0f);
  EXPECT_EQ(ClipAnalysis::BandShare(silent, 0.0f, 20000.0f), 0.0f);
}
