#pragma once
// Deterministic noise for the synthesiser. Each sound owns its generator, so
// the sounds never depend on (or disturb) the game's Random sequence.
#include <cstdint>

class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed = 1) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

  // Uniform in [0, 1).
  float Uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<float>((state_ * 0x2545F4914F6CDD1Dull) >> 40) * (1.0f / 16777216.0f);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // White noise in [-1, 1).
  float White() { return 2.0f * Uniform() - 1.0f; }
  // Pink noise (-3 dB per octave), roughly within [-1, 1].
  float Pink() {
    float w = White();
    b0_ = 0.99886f * b0_ + w * 0.0555179f;
    b1_ = 0.99332f * b1_ + w * 0.0750759f;
    b2_ = 0.96900f * b2_ + w * 0.1538520f;
    b3_ = 0.86650f * b3_ + w * 0.3104856f;
    b4_ = 0.55000f * b4_ + w * 0.5329522f;
    b5_ = -0.7616f * b5_ - w * 0.0168980f;
    float p = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
    b6_ = w * 0.115926f;
    return p * 0.11f;
  }
  // Brown noise (-6 dB per octave), roughly within [-1, 1].
  float Brown() {
    brown_ = (brown_ + 0.02f * White()) / 1.02f;
    return brown_ * 3.5f;
  }

 private:
  std::uint64_t state_;
  float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
  float brown_ = 0;
};
