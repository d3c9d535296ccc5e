/*
 * Renders drum hits and notes sample by sample into buffers whose length is fixed at the start.
 * Drums shape sine tones or filtered noise with quick decays; the pitched instruments run
 * oscillators through a low-pass filter and an envelope. Where noise or random phases are used
 * they come from the caller's seed, so equal arguments give equal sound. Bass, Pad, Lead and Brass
 * subtract attack and decay from `seconds` to get the hold time, so a long enough note starts its
 * release exactly when `seconds` is over.
 */
#include "platform/audio/synth/Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/synth/BiquadFilter.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/NoiseSource.h"
#include "platform/audio/synth/Oscillator.h"

namespace {
using Type = BiquadFilter::Type;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

// Twelve notes double the frequency: 57 gives 220 Hz, 81 gives 880 Hz.
float Instruments::NoteHz(float midiNote) {
  return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

// A sine that drops from 158 Hz towards 48 Hz, with a 4 ms click scaled by `punch` in front.
SynthBuffer Instruments::Kick(int sr, float punch) {
  SynthBuffer b(sr, 0.45f);
  float phase = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    float hz = 48.0f + 110.0f * std::exp(-t * 30.0f);
    // The phase is summed up step by step because the pitch changes; sin(2 pi hz t) with a moving
    // hz would give the wrong pitch.
    phase += kTwoPi * hz / sr;
    float body = std::sin(phase) * std::exp(-t * 7.0f);
    float click = (t < 0.004f ? (1.0f - t / 0.004f) : 0.0f) * 0.5f * punch;
    b[i] = std::tanh(1.5f * (body + click));
  }
  // The body is still at about 4 % after 0.45 s, so without the fade the end would click.
  b.FadeOut(0.02f);
  return b;
}

SynthBuffer Instruments::Snare(int sr, std::uint64_t seed) {
  SynthBuffer b(sr, 0.3f);
  NoiseSource n(seed);
  BiquadFilter bp(sr, Type::BandPass, 2500.0f, 0.8f);
  BiquadFilter hp(sr, Type::HighPass, 600.0f);
  float phase = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    phase += kTwoPi * (190.0f - 30.0f * t) / sr;
    float tone = std::sin(phase) * std::exp(-t * 30.0f) * 0.6f;
    // The noise fades more slowly than the tone (16 against 30), so the rattle outlasts the drum's
    // pitch.
    float rattle = hp.Process(bp.Process(n.White()) * 2.5f) * std::exp(-t * 16.0f);
    b[i] = tone + rattle;
  }
  b.NormalizePeak(0.9f);
  return b;
}

SynthBuffer Instruments::Clap(int sr, std::uint64_t seed) {
  SynthBuffer b(sr, 0.25f);
  NoiseSource n(seed);
  BiquadFilter bp(sr, Type::BandPass, 1300.0f, 1.2f);
  // Several hands a few milliseconds apart, then the room.
  const float hits[] = {0.0f, 0.009f, 0.019f, 0.026f};
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    float env = 0.0f;
    for (float h : hits)
      if (t >= h) env = std::max(env, std::exp(-(t - h) * 140.0f));
    // Taking the larger value instead of the sum keeps each hit's peak at 1. The room part
    // overtakes the last hit about 9 ms after it, where both are near 0.3.
    env = std::max(env, t > 0.026f ? 0.35f * std::exp(-(t - 0.026f) * 18.0f) : 0.0f);
    b[i] = bp.Process(n.White()) * env * 3.0f;
  }
  b.NormalizePeak(0.9f);
  return b;
}

SynthBuffer Instruments::HiHat(int sr, std::uint64_t seed, bool open) {
  SynthBuffer b(sr, open ? 0.35f : 0.08f);
  NoiseSource n(seed);
  BiquadFilter hp(sr, Type::HighPass, 7000.0f, 0.9f);
  BiquadFilter pk(sr, Type::Peak, 10000.0f, 2.0f, 6.0f);
  // The decay rate goes with the buffer length: closed falls to about 1 % in 0.08 s, open to about
  // 4 % in 0.35 s.
  const float rate = open ? 9.0f : 60.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    b[i] = pk.Process(hp.Process(n.White())) * std::exp(-t * rate);
  }
  b.NormalizePeak(0.7f);
  return b;
}

SynthBuffer Instruments::Shaker(int sr, std::uint64_t seed) {
  SynthBuffer b(sr, 0.09f);
  NoiseSource n(seed);
  BiquadFilter bp(sr, Type::BandPass, 6500.0f, 1.5f);
  // Swells for 25 ms instead of striking at once; it ends at 0.085 s, within the 0.09 s buffer.
  Envelope e = Envelope(0).Then(0.025f, 1.0f).Then(0.06f, 0.0f, Envelope::Curve::Exp);
  for (int i = 0; i < b.size(); ++i)
    b[i] = bp.Process(n.White()) * e.At(static_cast<float>(i) / sr);
  b.NormalizePeak(0.6f);
  return b;
}

// The pitch starts 1.6 times above its resting value of `hz` and settles quickly. `decay` is a
// divisor and must be above zero.
SynthBuffer Instruments::Tom(int sr, float hz, float decay, std::uint64_t seed) {
  SynthBuffer b(sr, decay * 1.6f + 0.05f);
  NoiseSource n(seed);
  BiquadFilter lp(sr, Type::LowPass, 900.0f, 0.7f);
  float phase = 0.0f, phase2 = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    float f = hz * (1.0f + 0.6f * std::exp(-t * 25.0f));
    phase += kTwoPi * f / sr;
    phase2 += kTwoPi * f * 1.52f / sr;  // the skin's second mode
    // Down to about 1 % at t = decay; the buffer runs on to 1.6 x decay + 0.05 s.
    float env = std::exp(-t * 4.5f / decay);
    float skin = std::sin(phase) * env + 0.25f * std::sin(phase2) * std::exp(-t * 12.0f / decay);
    float beater = lp.Process(n.White()) * std::exp(-t * 60.0f) * 0.8f;
    b[i] = std::tanh(1.3f * (skin + beater));
  }
  b.FadeOut(0.03f);
  return b;
}

SynthBuffer Instruments::Bell(int sr, float hz, float decay) {
  SynthBuffer b(sr, decay * 1.5f);
  // Inharmonic partials give the metal.
  const float ratio[] = {1.0f, 2.32f, 4.25f, 6.63f};
  const float amp[] = {1.0f, 0.5f, 0.25f, 0.12f};
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    float s = 0.0f;
    for (int k = 0; k < 4; ++k)
      s += amp[k] * std::sin(kTwoPi * hz * ratio[k] * t) * std::exp(-t * (3.0f + 3.0f * k) / decay);
    // A 1 ms ramp softens the onset.
    b[i] = s * std::min(1.0f, t / 0.001f);
  }
  b.NormalizePeak(0.8f);
  return b;
}

SynthBuffer Instruments::Bass(int sr, float hz, float seconds) {
  SynthBuffer b(sr, seconds + 0.08f);
  Oscillator saw(sr, Oscillator::Shape::Saw);
  Oscillator sub(sr, Oscillator::Shape::Sine);
  BiquadFilter lp;
  // Attack and decay take 0.125 s, so a 0.5 s note holds for 0.375 s and releases from 0.5 s to
  // 0.57 s, inside the 0.58 s buffer.
  Envelope amp = Envelope::Adsr(0.005f, 0.12f, 0.7f, std::max(0.0f, seconds - 0.125f), 0.07f);
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    // Recomputing the filter costs more than running it, so it happens once in 32 samples. Index 0
    // is included, which sets it before first use. The cutoff falls from 1650 Hz towards 250 Hz.
    if (i % 32 == 0)
      lp.Set(sr, BiquadFilter::Type::LowPass, 250.0f + 1400.0f * std::exp(-t * 14.0f), 1.4f);
    b[i] = (lp.Process(saw.Next(hz)) * 0.7f + sub.Next(hz) * 0.5f) * amp.At(t);
  }
  return b;
}

SynthBuffer Instruments::Pad(int sr, const std::vector<float>& hz, float seconds,
                             std::uint64_t seed) {
  SynthBuffer b(sr, seconds + 0.6f);
  NoiseSource n(seed);
  std::vector<Oscillator> osc;
  std::vector<float> detune;
  // Three saws per note, at 0.994, 1 and 1.006 times its pitch: k / 3 picks the note and k % 3 the
  // detuning, so k = 4 is the second note undetuned. Random phases keep them from starting in
  // step.
  for (size_t k = 0; k < hz.size() * 3; ++k) {
    osc.emplace_back(sr, Oscillator::Shape::Saw, n.Uniform());
    detune.push_back(1.0f + 0.006f * (static_cast<float>(k % 3) - 1.0f));
  }
  BiquadFilter lp(sr, BiquadFilter::Type::LowPass, 1400.0f, 0.8f);
  Envelope amp = Envelope::Adsr(0.25f, 0.3f, 0.8f, std::max(0.0f, seconds - 0.55f), 0.6f);
  // Dividing by the number of notes keeps big chords from getting louder; an empty list gives
  // silence without dividing by zero.
  const float gain = 0.6f / static_cast<float>(std::max<size_t>(1, hz.size()));
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    float s = 0.0f;
    for (size_t k = 0; k < osc.size(); ++k) s += osc[k].Next(hz[k / 3] * detune[k]);
    b[i] = lp.Process(s * gain) * amp.At(t);
  }
  return b;
}

SynthBuffer Instruments::Lead(int sr, float hz, float seconds) {
  SynthBuffer b(sr, seconds + 0.12f);
  Oscillator sq(sr, Oscillator::Shape::Square);
  sq.SetPulseWidth(0.35f);
  Oscillator tri(sr, Oscillator::Shape::Triangle);
  BiquadFilter lp(sr, BiquadFilter::Type::LowPass, 3200.0f, 0.9f);
  // The 0.11 s taken off is attack plus decay; the release ends 0.02 s before the buffer does.
  Envelope amp = Envelope::Adsr(0.01f, 0.1f, 0.75f, std::max(0.0f, seconds - 0.11f), 0.1f);
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    // Vibrato sets in after the attack, as a player's would.
    float vib = 1.0f + 0.006f * std::min(1.0f, t / 0.3f) * std::sin(kTwoPi * 5.5f * t);
    b[i] = lp.Process(sq.Next(hz * vib) * 0.5f + tri.Next(hz * vib) * 0.5f) * amp.At(t);
  }
  return b;
}

SynthBuffer Instruments::Pluck(int sr, float hz, float seconds) {
  SynthBuffer b(sr, seconds + 0.15f);
  Oscillator saw(sr, Oscillator::Shape::Saw);
  BiquadFilter lp;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    if (i % 32 == 0)
      lp.Set(sr, BiquadFilter::Type::LowPass, 500.0f + 4000.0f * std::exp(-t * 18.0f), 1.1f);
    // The note dies away by itself even while held; after `seconds` a much faster fall is
    // multiplied in, starting from 1 so that the level does not jump.
    float env = std::exp(-t * 6.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) * 40.0f));
    b[i] = lp.Process(saw.Next(hz)) * env * std::min(1.0f, t / 0.002f);
  }
  return b;
}

SynthBuffer Instruments::Brass(int sr, float hz, float seconds) {
  SynthBuffer b(sr, seconds + 0.12f);
  // The second saw starts at another phase and runs 0.4 % sharp, so the two beat slowly: about
  // once a second at 250 Hz.
  Oscillator a(sr, Oscillator::Shape::Saw), c(sr, Oscillator::Shape::Saw, 0.37f);
  BiquadFilter lp;
  Envelope amp = Envelope::Adsr(0.03f, 0.1f, 0.8f, std::max(0.0f, seconds - 0.13f), 0.1f);
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    // The filter opens with the breath, the brass "blat".
    if (i % 32 == 0)
      lp.Set(sr, BiquadFilter::Type::LowPass,
             700.0f + 2600.0f * std::min(1.0f, t / 0.06f) * amp.At(t), 1.0f);
    b[i] = lp.Process(a.Next(hz) * 0.5f + c.Next(hz * 1.004f) * 0.5f) * amp.At(t);
  }
  return b;
}
