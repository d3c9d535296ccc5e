#pragma once
// Mono samples being built into a sound: layers are rendered, mixed in at a
// time offset, shaped and finally turned into an AudioClip.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

class Envelope;

class SynthBuffer {
 public:
  SynthBuffer(int sampleRate, float seconds);

  int sampleRate() const { return sampleRate_; }
  int size() const { return static_cast<int>(samples_.size()); }
  float seconds() const { return static_cast<float>(size()) / sampleRate_; }
  float& operator[](int i) { return samples_[i]; }
  float operator[](int i) const { return samples_[i]; }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }

  // Adds fn(t) for every sample, t in seconds from the start.
  void Add(const std::function<float(float t)>& fn);
  // Adds `other` (same rate) starting at `atSeconds`, cut at this buffer's end,
  // or wrapped round to the start when `wrap` (for loops).
  void Mix(const SynthBuffer& other, float atSeconds, float gain = 1.0f, bool wrap = false);
  void Scale(float gain);
  void Multiply(const Envelope& envelope);
  void FadeIn(float seconds);
  void FadeOut(float seconds);
  // Removes a constant offset (a slow drift would waste headroom).
  void RemoveDc();
  float Peak() const;
  // Scales so that the loudest sample is `peak`; silence stays silent.
  void NormalizePeak(float peak);
  // Soft saturation for a denser, louder sound; keeps |x| below 1.
  void Saturate(float drive);

  AudioClipPtr ToClip(std::string name) const;

 private:
  int sampleRate_;
  std::vector<float> samples_;
};
