#pragma once
// A second-order filter (the usual audio cookbook forms), one sample at a time.
class BiquadFilter {
 public:
  enum class Type { LowPass, HighPass, BandPass, Peak, Notch };

  BiquadFilter() = default;
  BiquadFilter(int sampleRate, Type type, float frequencyHz, float q = 0.7071f,
               float gainDb = 0.0f) {
    Set(sampleRate, type, frequencyHz, q, gainDb);
  }
  // New coefficients; the filter's memory is kept, so sweeps stay smooth.
  // BandPass has 0 dB gain at its centre.
  void Set(int sampleRate, Type type, float frequencyHz, float q = 0.7071f, float gainDb = 0.0f);
  float Process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0.0f; }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};
