/*
 * Builds an envelope from segments laid end to end and evaluates it at any time. Then stores each
 * segment's start time and start level, so At finds the segment holding t and blends between its
 * two levels.
 */
#include "platform/audio/synth/Envelope.h"

#include <cmath>

Envelope& Envelope::Then(float seconds, float level, Curve curve) {
  float from = segments_.empty() ? start_ : segments_.back().to;
  // A negative duration would move total_ back and make segments overlap.
  if (seconds < 0.0f) seconds = 0.0f;
  segments_.push_back({total_, seconds, from, level, curve});
  total_ += seconds;
  return *this;
}

float Envelope::At(float t) const {
  if (segments_.empty() || t <= 0.0f) return segments_.empty() ? start_ : segments_.front().from;
  for (const Segment& s : segments_) {
    // Segments are half-open, so one of zero length is skipped and acts as a jump to its level.
    if (t >= s.begin + s.seconds) continue;
    float x = s.seconds > 0.0f ? (t - s.begin) / s.seconds : 1.0f;
    if (s.curve == Curve::Exp) {
      // Reaches ~99.3 % of the way at the end; the last bit is closed linearly.
      float k = 1.0f - std::exp(-5.0f * x);
      // Halfway, k is 0.918 and the blend gives 0.918 - 0.418 x 0.125 = 0.866; at x = 1 it gives
      // exactly 1.
      x = k + (x - k) * x * x * x;
    }
    return s.from + (s.to - s.from) * x;
  }
  return segments_.back().to;
}

Envelope Envelope::Percussive(float attack, float decay) {
  return Envelope(0.0f).Then(attack, 1.0f).Then(decay, 0.0f, Curve::Exp);
}

Envelope Envelope::Adsr(float attack, float decay, float sustain, float hold, float release) {
  return Envelope(0.0f)
      .Then(attack, 1.0f)
      .Then(decay, sustain, Curve::Exp)
      .Then(hold, sustain)
      .Then(release, 0.0f, Curve::Exp);
}
