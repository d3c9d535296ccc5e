/*
 * Adds reverb to a buffer in place: six parallel combs build the echoes, three all-passes in
 * series thicken them, and the result is mixed with the dry sound. The buffer keeps its length, so
 * ringing past its end is heard only through `wrap`.
 */
#include "platform/audio/synth/Reverb.h"

#include <array>
#include <vector>

#include "platform/audio/synth/SynthBuffer.h"

namespace {
// A delay line feeding back into itself. `store` low-passes the feedback, so high frequencies fade
// sooner as `damp` grows.
struct Comb {
  std::vector<float> line;
  size_t pos = 0;
  float store = 0.0f;
  float Process(float x, float feedback, float damp) {
    float y = line[pos];
    store = y * (1.0f - damp) + store * damp;
    line[pos] = x + store * feedback;
    if (++pos >= line.size()) pos = 0;
    return y;
  }
};
// Smears echoes in time to make them denser, using a fixed feedback of 0.5.
struct AllPass {
  std::vector<float> line;
  size_t pos = 0;
  float Process(float x) {
    float b = line[pos];
    float y = -x + b;
    line[pos] = x + b * 0.5f;
    if (++pos >= line.size()) pos = 0;
    return y;
  }
};
}  // namespace

void Reverb::Apply(SynthBuffer& buffer, const ReverbSettings& s, bool wrap) {
  // Delay lengths are given for 44100 Hz and scaled to keep their times; the added 1 keeps a line
  // from being empty, as Process reads line[pos] unchecked.
  const float scale = static_cast<float>(buffer.sampleRate()) / 44100.0f;
  constexpr std::array<int, 6> kCombs = {1116, 1188, 1277, 1356, 1422, 1491};
  constexpr std::array<int, 3> kAllPasses = {556, 441, 341};
  std::vector<Comb> combs;
  for (int len : kCombs)
    combs.push_back({std::vector<float>(static_cast<size_t>(len * scale) + 1)});
  std::vector<AllPass> passes;
  for (int len : kAllPasses)
    passes.push_back({std::vector<float>(static_cast<size_t>(len * scale) + 1)});
  // Must stay below 1 or the combs would grow without end: roomSize 0.5 gives 0.84, 1 gives 0.98.
  const float feedback = 0.7f + 0.28f * s.roomSize;
  const float damp = s.damping * 0.4f;
  const int n = buffer.size();
  // With wrap, a first pass warms the lines up on the sound's end, so the
  // tail that rings over the loop point is heard at its start.
  const int passesToRun = wrap ? 2 : 1;
  std::vector<float> dry = buffer.samples();
  for (int pass = 0; pass < passesToRun; ++pass) {
    for (int i = 0; i < n; ++i) {
      // Scaled down because six combs with strong feedback add up.
      float in = dry[i] * 0.015f;
      float acc = 0.0f;
      for (Comb& c : combs) acc += c.Process(in, feedback, damp);
      for (AllPass& a : passes) acc = a.Process(acc);
      if (pass == passesToRun - 1) buffer[i] = dry[i] * (1.0f - s.wet) + acc * s.wet * 3.0f;
    }
  }
}
