#pragma once
// A breakpoint envelope: a start level and segments of given durations, each
// ending at a level, straight or curved. Past the last segment it holds.
//
//   Envelope e = Envelope(0).Then(0.01f, 1).Then(0.3f, 0, Envelope::Curve::Exp);
#include <vector>

class Envelope {
 public:
  enum class Curve { Linear, Exp };  // Exp: fast start, slow tail (decays, releases)

  explicit Envelope(float startLevel = 0.0f) : start_(startLevel) {}
  Envelope& Then(float seconds, float level, Curve curve = Curve::Linear);

  // Level at time t seconds; t below 0 gives the start level.
  float At(float t) const;
  float duration() const { return total_; }

  // Rise in `attack` seconds, then an exponential fall to silence in `decay`.
  static Envelope Percussive(float attack, float decay);
  // Attack, decay to sustain, hold, release: the classic four-stage shape.
  static Envelope Adsr(float attack, float decay, float sustain, float hold, float release);

 private:
  struct Segment {
    float begin, seconds, from, to;
    Curve curve;
  };
  float start_;
  float total_ = 0.0f;
  std::vector<Segment> segments_;
};
