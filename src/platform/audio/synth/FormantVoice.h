#pragma once
// A voice: a glottal buzz with pitch wobble and breath, shaped by three
// formant resonances that make its vowel. Used for shouts, groans, grunts
// and chants; formant and pitch scales give other kinds of voices.
#include <cstdint>

#include "platform/audio/synth/BiquadFilter.h"
#include "platform/audio/synth/NoiseSource.h"
#include "platform/audio/synth/Oscillator.h"

struct Vowel {
  float f1, f2, f3;  // formant centres, Hz

  static Vowel A() { return {780, 1200, 2600}; }
  static Vowel E() { return {480, 1850, 2600}; }
  static Vowel I() { return {300, 2250, 3000}; }
  static Vowel O() { return {500, 850, 2500}; }
  static Vowel U() { return {330, 720, 2400}; }
  static Vowel Uh() { return {620, 1200, 2500}; }
  static Vowel Lerp(const Vowel& a, const Vowel& b, float x) {
    return {a.f1 + (b.f1 - a.f1) * x, a.f2 + (b.f2 - a.f2) * x, a.f3 + (b.f3 - a.f3) * x};
  }
};

class FormantVoice {
 public:
  FormantVoice(int sampleRate, std::uint64_t seed);

  // Formants are multiplied by this (about 1.15-1.2 for women's voices).
  void SetFormantScale(float scale) { formantScale_ = scale; }
  // Random pitch wobble as a fraction of the pitch (0.01: steady, 0.05: rough).
  void SetJitter(float jitter) { jitter_ = jitter; }

  // One sample: buzz at `pitchHz`, vowel `vowel`, `breath` 0 (clean) .. 1 (whisper).
  float Next(float pitchHz, const Vowel& vowel, float breath);

 private:
  int sampleRate_;
  NoiseSource noise_;
  Oscillator buzz_;
  BiquadFilter formant_[3];
  BiquadFilter tilt_;
  float formantScale_ = 1.0f;
  float jitter_ = 0.015f;
  float wobble_ = 0.0f;
  int counter_ = 0;
};
