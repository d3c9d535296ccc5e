// The button click and the confetti cannon of the celebrations.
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
}  // namespace

namespace GameSoundRecipes {
SynthBuffer Click() {
  // Short and bright so it reads as "pressed" even over music.
  SynthBuffer b(kRate, 0.06f);
  NoiseSource n(201);
  BiquadFilter hp(kRate, BiquadFilter::Type::HighPass, 3000.0f);
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float tone = std::sin(kTwoPi * 1750.0f * t) * std::exp(-t * 110.0f);
    float tick = std::sin(kTwoPi * 4200.0f * t) * std::exp(-t * 600.0f) * 0.5f;
    float snap = hp.Process(n.White()) * std::exp(-t * 900.0f) * 0.4f;
    b[i] = (tone + tick + snap) * std::min(1.0f, t / 0.0004f);
  }
  b.FadeOut(0.005f);
  b.NormalizePeak(0.55f);
  return b;
}

SynthBuffer Glittergun() {
  const float len = 2.0f;
  SynthBuffer b(kRate, len);
  NoiseSource n(211);
  BiquadFilter popBand(kRate, BiquadFilter::Type::LowPass, 3000.0f);
  BiquadFilter hiss(kRate, BiquadFilter::Type::HighPass, 2500.0f);
  float boom = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The pop: a burst of gas with a low boom behind it, then escaping air.
    float pop = popBand.Process(n.White()) * std::exp(-t * 90.0f) * 1.2f;
    boom += kTwoPi * (70.0f + 90.0f * std::exp(-t * 40.0f)) / kRate;
    float low = std::sin(boom) * std::exp(-t * 14.0f) * 0.9f;
    float air = hiss.Process(n.White()) * std::exp(-t * 7.0f) * 0.25f * std::min(1.0f, t / 0.01f);
    b[i] = pop + low + air;
  }
  // The paper coming down: thousands of tiny crisp ticks, thinning out.
  const int grainLen = kRate / 300;
  for (int g = 0; g < 1800; ++g) {
    float at = 0.08f + std::pow(n.Uniform(), 1.6f) * (len - 0.3f);
    float gain = n.Range(0.02f, 0.09f) * (1.0f - 0.4f * at / len);
    BiquadFilter crisp(kRate, BiquadFilter::Type::BandPass, n.Range(3500.0f, 9000.0f), 2.0f);
    int start = static_cast<int>(at * kRate);
    for (int i = 0; i < grainLen && start + i < b.size(); ++i) {
      float x = static_cast<float>(i) / grainLen;
      b[start + i] += crisp.Process(n.White()) * gain * (1.0f - x) * 3.0f;
    }
  }
  Reverb::Apply(b, {0.85f, 0.4f, 0.18f});
  b.RemoveDc();
  b.FadeOut(0.3f);
  b.NormalizePeak(0.85f);
  return b;
}
}  // namespace GameSoundRecipes
