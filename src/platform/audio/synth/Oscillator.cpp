/*
 * Produces one waveform sample per call from a phase in 0..1 and then advances that phase. Since
 * the phase carries over, the frequency can change between calls without a jump. Saw and square
 * edges are smoothed by PolyBlep; the triangle has no jumps and is left as it is.
 */
#include "platform/audio/synth/Oscillator.h"

#include <cmath>
#include <numbers>

namespace {
// Smooths the jump of a discontinuity at phase t (increment dt).
float PolyBlep(float t, float dt) {
  // Just after the edge the correction runs from -1 to 0, just before it from 0 to 1. With dt = 0
  // neither branch is taken, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace

float Oscillator::Next(float frequencyHz) {
  float dt = frequencyHz / static_cast<float>(sampleRate_);
  if (dt < 0.0f) dt = 0.0f;
  // At most half a period per sample, so one subtraction is enough to wrap the phase.
  if (dt > 0.5f) dt = 0.5f;
  float t = phase_;
  float out = 0.0f;
  switch (shape_) {
    case Shape::Sine:
      out = std::sin(2.0f * std::numbers::pi_v<float> * t);
      break;
    case Shape::Triangle:
      out = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
      break;
    case Shape::Saw:
      // At t = 0 the plain saw is -1 and the correction -1, giving 0, the middle of the jump.
      out = 2.0f * t - 1.0f - PolyBlep(t, dt);
      break;
    case Shape::Square: {
      out = t < width_ ? 1.0f : -1.0f;
      out += PolyBlep(t, dt);
      // The falling edge lies at width_, so the phase is measured from there, wrapped into 0..1,
      // and the correction is subtracted.
      float t2 = t - width_;
      if (t2 < 0.0f) t2 += 1.0f;
      out -= PolyBlep(t2, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return out;
}
