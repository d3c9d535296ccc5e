/*
 * Measures loudness, audible span and spectrum of a clip. The spectral figures come from
 * PowerSpectrum, which mixes the channels to mono, cuts the clip into windowed frames, transforms
 * each with Fft and adds up the energy per bin; BinHz turns bin numbers back into hertz. Peak, rms
 * and the clipped count in Analyze use the raw samples of all channels instead.
 */
#include "platform/audio/ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {
constexpr int kFrame = 4096;

float MonoAt(const AudioClip& c, int frame) {
  float s = 0.0f;
  for (int ch = 0; ch < c.channels; ++ch)
    s += c.samples()[static_cast<size_t>(frame * c.channels + ch)];
  return s / static_cast<float>(c.channels);
}

// In-place radix-2 transform; the size must be a power of two, as kFrame is. The first loop puts
// the elements in bit-reversed order, the second merges blocks of 2, 4, 8 and so on up to n.
void Fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    // j counts upwards with its bits reversed, so the carry runs from the top bit down. For n = 8
    // it takes the values 4, 2, 6, 1, 5, 3, 7.
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j handles each pair once; a second swap would undo the first.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    float ang = -2.0f * std::numbers::pi_v<float> / static_cast<float>(len);
    std::complex<float> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> w(1.0f);
      for (size_t k = 0; k < len / 2; ++k) {
        auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

// Power spectrum summed over Hann-windowed frames (half-overlapping).
std::vector<double> PowerSpectrum(const AudioClip& c) {
  std::vector<double> power(kFrame / 2, 0.0);
  const int frames = c.frames();
  if (frames <= 0 || c.channels <= 0) return power;
  std::vector<std::complex<float>> buf(kFrame);
  // Frames start 2048 apart and stop once the clip's end is covered: 10000 frames give starts at
  // 0, 2048, 4096 and 6144. The max keeps one pass for clips of 2048 frames or fewer; positions
  // past the end count as silence.
  for (int start = 0; start < std::max(1, frames - kFrame / 2); start += kFrame / 2) {
    for (int i = 0; i < kFrame; ++i) {
      int f = start + i;
      float w = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (kFrame - 1));
      buf[i] = f < frames ? MonoAt(c, f) * w : 0.0f;
    }
    Fft(buf);
    // Real input makes the upper half of the bins mirror the lower, so the lower half is enough.
    for (int k = 0; k < kFrame / 2; ++k) power[k] += std::norm(buf[k]);
  }
  return power;
}

float BinHz(const AudioClip& c, int k) {
  // At 44100 Hz a bin is about 10.8 Hz wide, so bin 100 lies near 1077 Hz.
  return static_cast<float>(k) * c.sampleRate / kFrame;
}
}  // namespace

ClipStats ClipAnalysis::Analyze(const AudioClip& c) {
  ClipStats s;
  s.length = c.length();
  const int frames = c.frames();
  if (frames <= 0) return s;
  double sum = 0.0;
  for (float x : c.samples()) {
    float a = std::fabs(x);
    s.peak = std::max(s.peak, a);
    if (a >= 1.0f) ++s.clipped;
    sum += static_cast<double>(x) * x;
  }
  s.rms = static_cast<float>(std::sqrt(sum / c.samples().size()));
  // One hundredth of the peak is -40 dB. The test below is strict, so a silent clip passes nowhere
  // and keeps both times at 0.
  const float threshold = s.peak * 0.01f;
  int first = -1, last = -1;
  for (int f = 0; f < frames; ++f) {
    if (std::fabs(MonoAt(c, f)) > threshold) {
      if (first < 0) first = f;
      last = f;
    }
  }
  if (first >= 0) {
    s.audibleStart = static_cast<float>(first) / c.sampleRate;
    s.audibleEnd = static_cast<float>(last + 1) / c.sampleRate;
  }
  auto power = PowerSpectrum(c);
  double total = 0.0, weighted = 0.0;
  // Bin 0 is the constant offset, left out so that it doesn't pull the mean down.
  for (int k = 1; k < kFrame / 2; ++k) {
    total += power[k];
    weighted += power[k] * BinHz(c, k);
  }
  if (total > 0.0) s.centroidHz = static_cast<float>(weighted / total);
  return s;
}

float ClipAnalysis::Rms(const AudioClip& c, float from, float to) {
  // Times outside the clip are clamped to it, and the mean is taken over the part inside.
  int a = std::clamp(static_cast<int>(from * c.sampleRate), 0, c.frames());
  int b = std::clamp(static_cast<int>(to * c.sampleRate), 0, c.frames());
  if (b <= a) return 0.0f;
  double sum = 0.0;
  for (int f = a; f < b; ++f) {
    float x = MonoAt(c, f);
    sum += static_cast<double>(x) * x;
  }
  return static_cast<float>(std::sqrt(sum / (b - a)));
}

float ClipAnalysis::BandShare(const AudioClip& c, float loHz, float hiHz) {
  auto power = PowerSpectrum(c);
  double total = 0.0, band = 0.0;
  for (int k = 1; k < kFrame / 2; ++k) {
    total += power[k];
    float hz = BinHz(c, k);
    // Half-open, so adjoining bands such as 100-500 and 500-2000 don't count a bin twice.
    if (hz >= loHz && hz < hiHz) band += power[k];
  }
  return total > 0.0 ? static_cast<float>(band / total) : 0.0f;
}

float ClipAnalysis::StrongestFrequency(const AudioClip& c, float loHz, float hiHz) {
  auto power = PowerSpectrum(c);
  int best = -1;
  for (int k = 1; k < kFrame / 2; ++k) {
    float hz = BinHz(c, k);
    if (hz < loHz || hz >= hiHz) continue;
    // On equal power, silence included, the lowest bin in range wins; 0 is returned when no bin
    // lies in the range.
    if (best < 0 || power[k] > power[best]) best = k;
  }
  return best < 0 ? 0.0f : BinHz(c, best);
}
