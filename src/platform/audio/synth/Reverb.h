#pragma once
// A small room or stadium reverberation (parallel combs into all-passes), so
// dry synthesised layers sound as if they were heard in a place.
class SynthBuffer;

struct ReverbSettings {
  float roomSize = 0.7f;  // 0..1: longer tails for larger rooms
  float damping = 0.4f;   // 0..1: high frequencies die faster
  float wet = 0.25f;      // share of reverberated signal
};

class Reverb {
 public:
  // Processes the buffer in place; the tail is cut at the buffer's end, or
  // wrapped round to the start when `wrap` (seamless loops).
  static void Apply(SynthBuffer& buffer, const ReverbSettings& settings, bool wrap = false);
};
