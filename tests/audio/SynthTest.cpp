/*
 * Checks the building blocks of the sound synthesis, from oscillators, envelopes, filters and
 * noise up to voices and drums. Most tests render into a SynthBuffer, then either read its samples
 * directly or turn it into a clip and let ClipAnalysis measure pitch, band energy and spectral
 * centre. Oscillators, filters, noise sources and voices keep state between samples, so a test
 * makes a new one for each independent signal. The expectations are ranges where the ear would
 * accept a range, and exact values where silence or repeatability is at stake.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipAnalysis.h"
#include "platform/audio/synth/BiquadFilter.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/FormantVoice.h"
#include "platform/audio/synth/Instruments.h"
#include "platform/audio/synth/NoiseSource.h"
#include "platform/audio/synth/Oscillator.h"
#include "platform/audio/synth/Reverb.h"
#include "platform/audio/synth/SynthBuffer.h"

namespace {
constexpr int kRate = 44100;
using Shape = Oscillator::Shape;

// Uses a new oscillator for each call, so no phase carries over from one tone to the next.
SynthBuffer Tone(Shape shape, float hz, float seconds = 0.5f) {
  SynthBuffer b(kRate, seconds);
  Oscillator o(kRate, shape);
  for (int i = 0; i < b.size(); ++i) b[i] = o.Next(hz);
  return b;
}

// Starts at sample `from` so that a caller can leave out an onset. `from` must be below the
// buffer's size, as the sum is divided by the samples left.
float Rms(const SynthBuffer& b, int from = 0) {
  double s = 0;
  for (int i = from; i < b.size(); ++i) s += b[i] * b[i];
  return static_cast<float>(std::sqrt(s / (b.size() - from)));
}
}  // namespace

TEST(Oscillator, EveryShapeSoundsAtItsFrequencyWithinFullScale) {
  for (Shape shape : {Shape::Sine, Shape::Triangle, Shape::Saw, Shape::Square}) {
    for (float hz : {110.0f, 440.0f, 3150.0f}) {
      SynthBuffer b = Tone(shape, hz);
      auto clip = b.ToClip("tone");
      float found = ClipAnalysis::StrongestFrequency(*clip, 50.0f, 10000.0f);
      EXPECT_NEAR(found, hz, 12.0f) << static_cast<int>(shape) << " at " << hz;
      // Band-limiting may overshoot a little, never far.
      EXPECT_LE(b.Peak(), 1.15f);
      EXPECT_GT(b.Peak(), 0.8f);  // a high triangle's tip falls between samples
    }
  }
}

TEST(Oscillator, BandLimitedSawKeepsHighNotesFromAliasing) {
  // A 5 kHz saw has harmonics at 10, 15, 20 kHz; folded ones would land
  // between them. Energy there stays tiny.
  auto clip = Tone(Shape::Saw, 5000.0f).ToClip("saw");
  // Both bands stay 500 Hz away from the true harmonics. At 44100 Hz an unlimited saw would fold
  // its 30 kHz harmonic to 14.1 kHz and its 35 kHz one to 9.1 kHz, right into them.
  float between = ClipAnalysis::BandShare(*clip, 5500.0f, 9500.0f) +
                  ClipAnalysis::BandShare(*clip, 10500.0f, 14500.0f);
  EXPECT_LT(between, 0.02f);
}

TEST(Envelope, BreakpointsHoldAndCurve) {
  // Then takes the time since the previous point, so the envelope ends at 0.1 + 0.4 = 0.5 s. At
  // 0.2 s a quarter of the fall has passed: a straight line would still be at 0.75, while the
  // exponential must be below 0.45. Times outside the envelope hold its first or last value.
  Envelope e = Envelope(0.0f).Then(0.1f, 1.0f).Then(0.4f, 0.0f, Envelope::Curve::Exp);
  struct Case {
    float t, lo, hi;
  } cases[] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.05f, 0.49f, 0.51f}, {0.1f, 0.99f, 1.0f},
               {0.2f, 0.2f, 0.45f}, {0.5f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_GE(e.At(c.t), c.lo) << c.t;
    EXPECT_LE(e.At(c.t), c.hi) << c.t;
  }
  EXPECT_FLOAT_EQ(e.duration(), 0.5f);
  // The exponential fall only goes down.
  for (float t = 0.1f; t < 0.5f; t += 0.01f) EXPECT_GE(e.At(t), e.At(t + 0.01f));
  // Without breakpoints the start value holds for all times.
  EXPECT_FLOAT_EQ(Envelope(0.7f).At(3.0f), 0.7f);
}

TEST(BiquadFilter, PassesAndStopsWhereItsTypeSays) {
  using Type = BiquadFilter::Type;
  struct Case {
    Type type;
    float cutoff, probe;
    bool passes;
  } cases[] = {{Type::LowPass, 1000, 200, true},   {Type::LowPass, 1000, 8000, false},
               {Type::HighPass, 1000, 8000, true}, {Type::HighPass, 1000, 100, false},
               {Type::BandPass, 2000, 2000, true}, {Type::BandPass, 2000, 300, false},
               {Type::Notch, 1000, 1000, false},   {Type::Notch, 1000, 4000, true}};
  for (const Case& c : cases) {
    // The filter remembers earlier samples, so each case needs its own.
    BiquadFilter f(kRate, c.type, c.cutoff, 2.0f);
    SynthBuffer in = Tone(Shape::Sine, c.probe);
    SynthBuffer out = in;
    for (float& s : out.samples()) s = f.Process(s);
    // Skips the first 0.1 s on both sides, while the filter still responds to the sudden start;
    // the ratio is then its steady gain.
    float gain = Rms(out, kRate / 10) / Rms(in, kRate / 10);
    if (c.passes)
      EXPECT_GT(gain, 0.8f) << static_cast<int>(c.type) << " " << c.probe;
    else
      EXPECT_LT(gain, 0.2f) << static_cast<int>(c.type) << " " << c.probe;
  }
}

TEST(SynthBuffer, MixCutsAtTheEndOrWrapsForLoops) {
  SynthBuffer dot(kRate, 0.01f);
  for (float& s : dot.samples()) s = 1.0f;
  SynthBuffer cut(kRate, 1.0f), looped(kRate, 1.0f);
  // The dot is 441 samples long and starts about 220 before the end. Those fit; the rest is
  // dropped here and lands at the start of the looped buffer.
  cut.Mix(dot, 0.995f, 0.5f);
  looped.Mix(dot, 0.995f, 0.5f, true);
  EXPECT_FLOAT_EQ(cut[0], 0.0f);
  EXPECT_FLOAT_EQ(looped[0], 0.5f);
  EXPECT_FLOAT_EQ(cut[cut.size() - 1], 0.5f);
  // Before the start is cut too, never written out of range.
  cut.Mix(dot, -0.005f, 1.0f);
  // Starting at -0.005 s, the first half of the dot is lost and the second half fills the first
  // 0.005 s. Sample 441, at 0.01 s, is beyond it and stays 0.
  EXPECT_FLOAT_EQ(cut[0], 1.0f);
  EXPECT_FLOAT_EQ(cut[kRate / 100], 0.0f);
}

TEST(SynthBuffer, NormalizeLeavesSilenceAloneAndSaturateStaysBelowFullScale) {
  SynthBuffer silent(kRate, 0.1f);
  // A peak of zero cannot be scaled to 0.9, and dividing by it would fill the buffer with NaN.
  silent.NormalizePeak(0.9f);
  EXPECT_EQ(silent.Peak(), 0.0f);
  SynthBuffer loud = Tone(Shape::Square, 200.0f);
  // Drives the square far beyond full scale, so that Saturate really has something to hold back.
  loud.Scale(5.0f);
  loud.Saturate(2.0f);
  EXPECT_LT(loud.Peak(), 1.0f);
  loud.NormalizePeak(0.5f);
  EXPECT_NEAR(loud.Peak(), 0.5f, 1e-6f);
  auto clip = loud.ToClip("x");
  EXPECT_EQ(clip->name, "x");
  EXPECT_EQ(clip->frames(), loud.size());
}

TEST(SynthBuffer, RemoveDcTakesAwayAnOffset) {
  SynthBuffer b = Tone(Shape::Sine, 300.0f, 1.0f);
  for (float& s : b.samples()) s = 0.5f * s + 0.4f;
  b.RemoveDc();
  double mean = 0;
  // Measures the second half only, which leaves the removal time to settle. That half second holds
  // 150 whole periods of 300 Hz, so the sine itself averages to zero.
  for (int i = kRate / 2; i < b.size(); ++i) mean += b[i];
  EXPECT_NEAR(mean / (b.size() - kRate / 2), 0.0, 0.01);
}

TEST(NoiseSource, SameSeedSameNoiseAndWithinRange) {
  NoiseSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    float x = a.White(), y = b.White();
    EXPECT_EQ(x, y);
    EXPECT_GE(x, -1.0f);
    EXPECT_LT(x, 1.0f);
    if (c.White() != x) differs = true;
    float p = a.Pink();
    // Keeps b at the same sequence of calls as a: equal seeds promise equal values only for equal
    // histories, and the next round compares them again.
    b.Pink();
    EXPECT_LT(std::fabs(p), 1.5f);
  }
  EXPECT_TRUE(differs);
}

TEST(Reverb, LeavesATailAfterAnImpulseAndWrapsItForLoops) {
  SynthBuffer b(kRate, 1.0f);
  b[kRate / 2] = 1.0f;
  // Copied before Apply, which changes its buffer in place.
  SynthBuffer looped = b;
  Reverb::Apply(b, {0.8f, 0.3f, 0.5f});
  Reverb::Apply(looped, {0.8f, 0.3f, 0.5f}, true);
  float tail = 0, head = 0, headLooped = 0;
  // Starts 2000 samples, about 45 ms, after the impulse so that the impulse itself is not taken
  // for a tail.
  for (int i = kRate / 2 + 2000; i < kRate; ++i) tail += std::fabs(b[i]);
  for (int i = 0; i < 4000; ++i) {
    head += std::fabs(b[i]);
    headLooped += std::fabs(looped[i]);
  }
  EXPECT_GT(tail, 1.0f);
  // Nothing may sound before the impulse, so the head is exactly zero; only with looping does the
  // tail run over the end into it.
  EXPECT_EQ(head, 0.0f);
  EXPECT_GT(headLooped, 0.01f);
}

TEST(FormantVoice, VowelsPutTheirEnergyWhereTheirFormantsAre) {
  // "a" has a high first formant, "u" a low one.
  auto voiced = [](const Vowel& v) {
    SynthBuffer b(kRate, 0.6f);
    FormantVoice voice(kRate, 5);
    // Pitch and all other settings are the same for both vowels, so any difference in the spectrum
    // comes from the vowel.
    for (int i = 0; i < b.size(); ++i) b[i] = voice.Next(130.0f, v, 0.05f);
    return b.ToClip("v");
  };
  auto a = voiced(Vowel::A()), u = voiced(Vowel::U());
  EXPECT_GT(ClipAnalysis::Analyze(*a).centroidHz, ClipAnalysis::Analyze(*u).centroidHz + 200.0f);
  EXPECT_GT(ClipAnalysis::BandShare(*a, 600.0f, 1000.0f),
            ClipAnalysis::BandShare(*u, 600.0f, 1000.0f));
  // The checks above compare spectra and would hold for a barely audible voice too; this one asks
  // for a real level.
  EXPECT_GT(ClipAnalysis::Analyze(*a).peak, 0.01f);
}

TEST(Instruments, DrumsAreLowOrHighAsTheyShouldBe) {
  auto kick = Instruments::Kick(kRate).ToClip("kick");
  auto hat = Instruments::HiHat(kRate, 1).ToClip("hat");
  auto bell = Instruments::Bell(kRate, 990.0f, 0.3f).ToClip("bell");
  EXPECT_LT(ClipAnalysis::Analyze(*kick).centroidHz, 300.0f);
  EXPECT_GT(ClipAnalysis::Analyze(*hat).centroidHz, 6000.0f);
  EXPECT_NEAR(ClipAnalysis::StrongestFrequency(*bell, 100.0f, 5000.0f), 990.0f, 15.0f);
  EXPECT_NEAR(Instruments::NoteHz(69), 440.0f, 1e-3f);
  // Twelve semitones below note 69 is one octave, so half of 440 Hz.
  EXPECT_NEAR(Instruments::NoteHz(57), 220.0f, 1e-3f);
}
