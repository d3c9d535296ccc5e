/*
 * Computes the coefficients of a second-order filter from a frequency, a Q and, for Peak, a gain.
 * They are stored divided by a0, so Process needs no division, and the filter's memory is
 * untouched.
 */
#include "platform/audio/synth/BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void BiquadFilter::Set(int sampleRate, Type type, float frequencyHz, float q, float gainDb) {
  float nyquist = 0.5f * static_cast<float>(sampleRate);
  // Staying below half the sample rate keeps sin(w) positive; with q above zero, alpha is then
  // positive too. At 44100 Hz the upper limit is 21829.5 Hz.
  float f = std::clamp(frequencyHz, 5.0f, 0.99f * nyquist);
  q = std::max(q, 0.05f);
  float w = 2.0f * std::numbers::pi_v<float> * f / static_cast<float>(sampleRate);
  float cw = std::cos(w), sw = std::sin(w);
  float alpha = sw / (2.0f * q);
  // Peak uses A in both numerator and denominator, so the centre gain is A squared: 6 dB gives A =
  // 1.41 and a gain of about 2.
  float A = std::pow(10.0f, gainDb / 40.0f);
  float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (type) {
    case Type::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::BandPass:
      b0 = alpha, b1 = 0, b2 = -alpha;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Peak:
      b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
      a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      break;
    case Type::Notch:
      b0 = 1, b1 = -2 * cw, b2 = 1;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
  }
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}
