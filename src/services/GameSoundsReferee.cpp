// The referee's pea whistle: a tone near 3 kHz whose pea, spinning in the
// chamber, chops it into a fast irregular trill, over a little breath noise.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/synth/BiquadFilter.h"
#include "platform/audio/synth/NoiseSource.h"
#include "platform/audio/synth/Reverb.h"
#include "services/GameSoundRecipes.h"

namespace {
constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

struct Blast {
  float start;     // seconds
  float length;    // seconds
  float strength;  // 0..1, blowing harder raises pitch and trill rate
};

SynthBuffer Whistle(std::initializer_list<Blast> blasts, float pitchHz, std::uint64_t seed) {
  float end = 0.0f;
  for (const Blast& b : blasts) end = std::max(end, b.start + b.length);
  SynthBuffer out(kRate, end + 0.35f);
  NoiseSource noise(seed);
  for (const Blast& b : blasts) {
    BiquadFilter breath(kRate, BiquadFilter::Type::BandPass, pitchHz, 6.0f);
    BiquadFilter hiss(kRate, BiquadFilter::Type::HighPass, 5000.0f);
    float phase = 0.0f, trillPhase = noise.Uniform(), wander = 0.0f;
    int first = static_cast<int>(b.start * kRate);
    int count = static_cast<int>(b.length * kRate);
    for (int i = 0; i < count && first + i < out.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      // Breath pressure: a quick rise, a slight sag, a fast cut-off.
      float attack = std::min(1.0f, t / 0.018f);
      float release = std::min(1.0f, (b.length - t) / 0.035f);
      float pressure = attack * release * (1.0f - 0.08f * std::min(1.0f, t / 0.6f));
      if (i % 64 == 0) wander += (noise.White() - wander) * 0.15f;
      float trillHz = (24.0f + 10.0f * b.strength) * (1.0f + 0.25f * wander);
      trillPhase += trillHz / kRate;
      if (trillPhase >= 1.0f) trillPhase -= 1.0f;
      // The pea blocks the jet once per turn: a sharp dip, not a sine.
      float pea = std::pow(0.5f + 0.5f * std::cos(kTwoPi * trillPhase), 3.0f);
      float am = 1.0f - 0.7f * pea;
      float hz = pitchHz * (0.97f + 0.03f * attack + 0.015f * b.strength) * (1.0f - 0.02f * pea);
      phase += kTwoPi * hz / kRate;
      if (phase > kTwoPi) phase -= kTwoPi;
      float tone =
          std::sin(phase) + 0.18f * std::sin(2.0f * phase) + 0.05f * std::sin(3.0f * phase);
      float air = breath.Process(noise.White()) * 0.5f + hiss.Process(noise.White()) * 0.012f;
      out[first + i] += pressure * (0.6f + 0.4f * b.strength) * (tone * am + air);
    }
  }
  Reverb::Apply(out, {0.55f, 0.5f, 0.12f});
  out.RemoveDc();
  out.NormalizePeak(0.9f);
  return out;
}
}  // namespace

namespace GameSoundRecipes {
SynthBuffer WhistleKickoff() {
  return Whistle({{0.0f, 0.85f, 0.8f}}, 3150.0f, 11);
}

SynthBuffer WhistleIntervention(int variant) {
  switch (variant) {
    case 1:
      return Whistle({{0.0f, 0.32f, 1.0f}}, 3250.0f, 12);
    case 2:
      return Whistle({{0.0f, 0.16f, 0.9f}, {0.24f, 0.3f, 1.0f}}, 3200.0f, 13);
    default:
      return Whistle({{0.0f, 0.55f, 1.0f}}, 3050.0f, 14);
  }
}

SynthBuffer WhistleEnd() {
  return Whistle({{0.0f, 0.3f, 0.9f}, {0.5f, 0.3f, 0.9f}, {1.0f, 1.25f, 1.0f}}, 3150.0f, 15);
}
}  // namespace GameSoundRecipes
