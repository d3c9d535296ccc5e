/*
 * Builds a sound in place from mono float samples, then copies it out as a one-channel clip. The
 * steps here keep the length set at construction. Each works on what the earlier ones left, so
 * their order matters: a Scale before Saturate changes how hard the sound is bent, one after it
 * only the level.
 */
#include "platform/audio/synth/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/synth/Envelope.h"

// Adding 0.5 rounds to the nearest sample, so 5.7 samples become 6; a negative length gives an
// empty buffer.
SynthBuffer::SynthBuffer(int sampleRate, float seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f),
               0.0f) {}

void SynthBuffer::Add(const std::function<float(float t)>& fn) {
  const float inv = 1.0f / static_cast<float>(sampleRate_);
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] += fn(static_cast<float>(i) * inv);
}

void SynthBuffer::Mix(const SynthBuffer& other, float atSeconds, float gain, bool wrap) {
  // With no samples, the wrap below would divide by zero.
  if (samples_.empty()) return;
  long long start = std::llround(atSeconds * sampleRate_);
  long long n = static_cast<long long>(samples_.size());
  for (size_t i = 0; i < other.samples_.size(); ++i) {
    long long j = start + static_cast<long long>(i);
    if (wrap) {
      j %= n;
      // The remainder keeps the sign of j: with n = 100, j = -30 stays -30 and becomes 70 here.
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    samples_[static_cast<size_t>(j)] += gain * other.samples_[i];
  }
}

void SynthBuffer::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

void SynthBuffer::Multiply(const Envelope& envelope) {
  const float inv = 1.0f / static_cast<float>(sampleRate_);
  for (size_t i = 0; i < samples_.size(); ++i)
    samples_[i] *= envelope.At(static_cast<float>(i) * inv);
}

void SynthBuffer::FadeIn(float seconds) {
  size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * sampleRate_));
  // With n = 4 the gains are 0, 0.25, 0.5 and 0.75; n = 0 skips the loop and with it the division.
  for (size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SynthBuffer::FadeOut(float seconds) {
  size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * sampleRate_));
  size_t total = samples_.size();
  for (size_t i = 0; i < n; ++i)
    samples_[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SynthBuffer::RemoveDc() {
  // A gentle high-pass at ~20 Hz rather than subtracting the mean, so slow
  // drifts inside the sound go as well.
  float r = 1.0f - 125.0f / static_cast<float>(sampleRate_);
  float x1 = 0.0f, y1 = 0.0f;
  for (float& s : samples_) {
    float y = s - x1 + r * y1;
    // The unfiltered input has to be saved before s is overwritten, as the next step subtracts it.
    x1 = s;
    y1 = y;
    s = y;
  }
}

float SynthBuffer::Peak() const {
  float p = 0.0f;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

void SynthBuffer::NormalizePeak(float peak) {
  float p = Peak();
  if (p > 1e-9f) Scale(peak / p);
}

void SynthBuffer::Saturate(float drive) {
  if (drive <= 0.0f) return;
  // The 0.999 keeps the result under 1 even where tanh of a large value rounds to exactly 1 in
  // float.
  for (float& s : samples_) s = std::tanh(drive * s) * 0.999f;
}

AudioClipPtr SynthBuffer::ToClip(std::string name) const {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate_;
  clip->channels = 1;
  clip->samples() = samples_;
  return clip;
}
