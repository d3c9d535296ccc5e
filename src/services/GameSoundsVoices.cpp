// The figures' voices: effort grunts and pain cries, rough and breathy,
// men's and women's (higher pitch, shorter vocal tract: higher formants).
#include <algorithm>
#include <cmath>

#include "platform/audio/synth/BiquadFilter.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/FormantVoice.h"
#include "platform/audio/synth/NoiseSource.h"
#include "platform/audio/synth/Reverb.h"
#include "platform/util/MathUtil.h"
#include "services/GameSoundRecipes.h"

namespace {
constexpr int kRate = 44100;
using Curve = Envelope::Curve;

struct Utterance {
  float seconds;
  Envelope pitch;     // Hz over time (a man's)
  Envelope vowelMix;  // 0: first vowel, 1: second
  Vowel from, to;
  Envelope level;
  Envelope breath;   // 0 clean .. 1 whisper
  float aspiration;  // seconds of "h" before the voice
  float roughness;   // pitch jitter
};

SynthBuffer Speak(const Utterance& u, bool woman, std::uint64_t seed) {
  SynthBuffer b(kRate, u.seconds + u.aspiration + 0.05f);
  FormantVoice voice(kRate, seed);
  voice.SetFormantScale(woman ? 1.18f : 1.0f);
  voice.SetJitter(woman ? u.roughness * 0.7f : u.roughness);
  // The "h" is breath through the mouth already shaped for the vowel.
  FormantVoice breath(kRate, seed + 1);
  breath.SetFormantScale(woman ? 1.18f : 1.0f);
  const float pitchScale = woman ? 1.9f : 1.0f;
  float fryPhase = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float s = 0.0f;
    if (u.aspiration > 0.0f && t < u.aspiration + 0.02f) {
      // The "h" before the voice, fading into it.
      float in = std::min(1.0f, t * 3.0f / u.aspiration);
      float out = std::clamp((u.aspiration + 0.02f - t) / 0.03f, 0.0f, 1.0f);
      s += breath.Next(u.pitch.At(0.0f) * pitchScale, u.from, 1.0f) * 0.6f * in * out;
    }
    float tv = t - u.aspiration;
    if (tv >= 0.0f && tv <= u.seconds) {
      Vowel v = Vowel::Lerp(u.from, u.to, std::clamp(u.vowelMix.At(tv), 0.0f, 1.0f));
      float pitch = u.pitch.At(tv);
      // Vocal strain: every other pulse a little weaker (a subharmonic), smoothly.
      fryPhase += 0.5f * pitch * pitchScale / kRate;
      float fry = 1.0f - 1.2f * u.roughness * (0.5f + 0.5f * std::sin(2.0f * Mathf::PI * fryPhase));
      s += voice.Next(pitch * pitchScale, v, u.breath.At(tv)) * u.level.At(tv) * fry;
    }
    b[i] = s;
  }
  Reverb::Apply(b, {0.5f, 0.5f, 0.08f});
  b.RemoveDc();
  b.FadeOut(0.02f);
  b.NormalizePeak(0.85f);
  return b;
}
}  // namespace

namespace GameSoundRecipes {
SynthBuffer Grunt(int variant, bool woman) {
  std::uint64_t seed = 100 + static_cast<std::uint64_t>(variant) * 10 + (woman ? 5 : 0);
  switch (variant) {
    case 1:  // "hup!": short and clipped
      return Speak({0.2f, Envelope(135).Then(0.2f, 112), Envelope(0).Then(0.2f, 1), Vowel::Uh(),
                    Vowel::U(), Envelope(0).Then(0.012f, 1).Then(0.19f, 0, Curve::Exp),
                    Envelope(0.2f).Then(0.2f, 0.5f), 0.015f, 0.04f},
                   woman, seed);
    case 2:  // "nnngh": strained, held
      return Speak({0.38f, Envelope(118).Then(0.1f, 126).Then(0.28f, 98),
                    Envelope(0).Then(0.38f, 0.6f), Vowel::Uh(), Vowel::O(),
                    Envelope(0).Then(0.04f, 1).Then(0.2f, 0.8f).Then(0.14f, 0, Curve::Exp),
                    Envelope(0.1f).Then(0.3f, 0.3f).Then(0.08f, 0.7f), 0.0f, 0.05f},
                   woman, seed);
    default:  // "hah!": breath pushed out with a shout
      return Speak(
          {0.28f, Envelope(165).Then(0.05f, 172).Then(0.23f, 128), Envelope(0).Then(0.28f, 0.3f),
           Vowel::A(), Vowel::Uh(), Envelope(0).Then(0.02f, 1).Then(0.26f, 0, Curve::Exp),
           Envelope(0.35f).Then(0.28f, 0.6f), 0.05f, 0.035f},
          woman, seed);
  }
}

SynthBuffer Pain(bool woman) {
  // "aaoww": a jump up in pitch, then falling and closing into "u".
  return Speak({0.85f, Envelope(185).Then(0.12f, 260).Then(0.3f, 235).Then(0.43f, 150),
                Envelope(0).Then(0.3f, 0).Then(0.5f, 1), Vowel::A(), Vowel::U(),
                Envelope(0).Then(0.03f, 1).Then(0.45f, 0.85f).Then(0.37f, 0, Curve::Exp),
                Envelope(0.15f).Then(0.6f, 0.2f).Then(0.25f, 0.55f), 0.02f, 0.06f},
               woman, woman ? 161 : 160);
}
}  // namespace GameSoundRecipes
