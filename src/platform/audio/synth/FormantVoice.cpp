/*
 * Makes a voice sample by sample: a low-passed saw is mixed with noise according to the breath,
 * then sent through three band-pass filters side by side and summed. The counter starts at 0, so
 * the first call sets the formant filters before they are used.
 */
#include "platform/audio/synth/FormantVoice.h"

// The saw's starting phase is drawn from noise_, which must therefore be declared before buzz_.
FormantVoice::FormantVoice(int sampleRate, std::uint64_t seed)
    : sampleRate_(sampleRate),
      noise_(seed),
      buzz_(sampleRate, Oscillator::Shape::Saw, noise_.Uniform()),
      tilt_(sampleRate, BiquadFilter::Type::LowPass, 2800.0f, 0.6f) {}

float FormantVoice::Next(float pitchHz, const Vowel& vowel, float breath) {
  // Coefficients follow the vowel every 32 samples: smooth enough, and cheap.
  if (counter_-- <= 0) {
    counter_ = 32;
    const float f[3] = {vowel.f1, vowel.f2, vowel.f3};
    const float q[3] = {6.0f, 9.0f, 11.0f};
    for (int k = 0; k < 3; ++k)
      formant_[k].Set(sampleRate_, BiquadFilter::Type::BandPass, f[k] * formantScale_, q[k]);
    // Moves a fifth of the way to a new random target, giving a slow drift; the pitch line adds a
    // faster, smaller flutter.
    wobble_ += (noise_.White() * 0.5f - wobble_) * 0.2f;
  }
  float pitch = pitchHz * (1.0f + jitter_ * wobble_ + 0.3f * jitter_ * noise_.White());
  float src = tilt_.Process(buzz_.Next(pitch)) * (1.0f - breath) + noise_.White() * breath * 0.8f;
  return formant_[0].Process(src) * 1.0f + formant_[1].Process(src) * 0.6f +
         formant_[2].Process(src) * 0.3f;
}
