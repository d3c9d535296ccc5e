// The ball: a leather shell around air. A strike is a short slap of the shell
// plus the hollow "pong" of the air inside and a low thump; the post adds the
// ringing of a metal tube, the net a swish of rope mesh.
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

struct Impact {
  float slapHz;   // centre of the shell's slap
  float slap;     // its level
  float pongHz;   // the air's resonance
  float pong;     // its level
  float thumpHz;  // the low body
  float thump;    // its level
  float decay;    // seconds scale of the whole
};

SynthBuffer Hit(const Impact& p, float seconds, std::uint64_t seed) {
  SynthBuffer b(kRate, seconds);
  NoiseSource n(seed);
  BiquadFilter slap(kRate, BiquadFilter::Type::BandPass, p.slapHz, 0.9f);
  float pong = 0.0f, thump = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float s = slap.Process(n.White()) * std::exp(-t / (0.006f * p.decay)) * p.slap * 2.0f;
    pong += kTwoPi * p.pongHz * (1.0f + 0.3f * std::exp(-t * 80.0f)) / kRate;
    s += std::sin(pong) * std::exp(-t / (0.03f * p.decay)) * p.pong;
    thump += kTwoPi * p.thumpHz * (1.0f + 1.2f * std::exp(-t * 60.0f)) / kRate;
    s += std::sin(thump) * std::exp(-t / (0.05f * p.decay)) * p.thump;
    b[i] = s * std::min(1.0f, t / 0.0005f);
  }
  return b;
}
}  // namespace

namespace GameSoundRecipes {
SynthBuffer BallKick() {
  SynthBuffer b = Hit({2200.0f, 1.0f, 380.0f, 0.7f, 85.0f, 1.0f, 1.0f}, 0.4f, 91);
  Reverb::Apply(b, {0.3f, 0.6f, 0.06f});
  b.RemoveDc();
  b.FadeOut(0.05f);
  b.NormalizePeak(0.9f);
  return b;
}

SynthBuffer BallBounce() {
  // Turf swallows the slap: duller, with a little grass rustle.
  SynthBuffer b = Hit({900.0f, 0.5f, 300.0f, 0.45f, 70.0f, 1.0f, 1.2f}, 0.35f, 92);
  NoiseSource n(93);
  BiquadFilter grass(kRate, BiquadFilter::Type::BandPass, 3000.0f, 0.7f);
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    b[i] += grass.Process(n.White()) * 0.15f * std::exp(-t * 35.0f);
  }
  BiquadFilter lp(kRate, BiquadFilter::Type::LowPass, 2500.0f);
  for (float& s : b.samples()) s = lp.Process(s);
  Reverb::Apply(b, {0.3f, 0.6f, 0.05f});
  b.RemoveDc();
  b.FadeOut(0.05f);
  b.NormalizePeak(0.8f);
  return b;
}

SynthBuffer BallPole() {
  const float len = 1.8f;
  SynthBuffer b = Hit({2500.0f, 0.8f, 400.0f, 0.4f, 90.0f, 0.6f, 0.8f}, len, 94);
  // A struck aluminium tube: inharmonic modes, each a pair slightly apart so
  // the ring beats, the higher ones dying first.
  const float base = 520.0f;
  const float ratio[] = {1.0f, 2.76f, 5.40f, 8.93f};
  const float amp[] = {0.55f, 0.4f, 0.22f, 0.12f};
  const float decay[] = {0.9f, 0.55f, 0.3f, 0.18f};
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float s = 0.0f;
    for (int k = 0; k < 4; ++k) {
      float f = base * ratio[k];
      s += amp[k] * (std::sin(kTwoPi * f * t) + 0.6f * std::sin(kTwoPi * f * 1.004f * t)) *
           std::exp(-t / decay[k]);
    }
    b[i] += s * std::min(1.0f, t / 0.001f);
  }
  Reverb::Apply(b, {0.85f, 0.4f, 0.15f});
  b.RemoveDc();
  b.FadeOut(0.3f);
  b.NormalizePeak(0.85f);
  return b;
}

SynthBuffer BallNet() {
  const float len = 0.8f;
  SynthBuffer b = Hit({1200.0f, 0.3f, 280.0f, 0.2f, 75.0f, 0.5f, 1.2f}, len, 95);
  NoiseSource n(96);
  BiquadFilter swish;
  // The mesh rustles: many tiny rope contacts, denser at first.
  float grain = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0)
      swish.Set(kRate, BiquadFilter::Type::BandPass, 1800.0f + 3500.0f * std::min(1.0f, t / 0.12f),
                1.4f);
    if (n.Uniform() < 0.004f * std::exp(-t * 4.0f)) grain = n.Range(0.5f, 1.0f);
    grain *= 0.995f;
    float env = std::min(1.0f, t / 0.025f) * std::exp(-t * 7.5f);
    b[i] += swish.Process(n.White()) * (0.55f * env + 0.6f * grain * env);
  }
  b.RemoveDc();
  b.FadeOut(0.1f);
  b.NormalizePeak(0.75f);
  return b;
}

SynthBuffer BallStop() {
  // A foot or chest cushioning the ball: a soft, short thud.
  SynthBuffer b = Hit({700.0f, 0.25f, 260.0f, 0.35f, 95.0f, 1.0f, 0.7f}, 0.22f, 97);
  BiquadFilter lp(kRate, BiquadFilter::Type::LowPass, 1600.0f);
  for (float& s : b.samples()) s = lp.Process(s);
  b.RemoveDc();
  b.FadeOut(0.04f);
  b.NormalizePeak(0.7f);
  return b;
}
}  // namespace GameSoundRecipes
