#pragma once
// A periodic waveform, one sample at a time, at a frequency that may change
// every sample. Saw and square are band-limited (PolyBLEP), so high notes do
// not alias into a buzz.
class Oscillator {
 public:
  enum class Shape { Sine, Triangle, Saw, Square };

  explicit Oscillator(int sampleRate, Shape shape = Shape::Sine, float phase = 0.0f)
      : sampleRate_(sampleRate), shape_(shape), phase_(phase) {}

  // The next sample in [-1, 1] at `frequencyHz`.
  float Next(float frequencyHz);
  // Fraction of the period the square spends high (0.5: a plain square).
  void SetPulseWidth(float width) { width_ = width; }
  void SetPhase(float phase) { phase_ = phase; }
  float phase() const { return phase_; }

 private:
  int sampleRate_;
  Shape shape_;
  float phase_;  // 0..1
  float width_ = 0.5f;
};
