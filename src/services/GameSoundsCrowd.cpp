// The stadium: many synthesised voices shouting vowels over a murmur of
// filtered noise, all in a large reverberant space. Each cue shapes the same
// crowd differently (a swell, a roar, a groan, a chant).
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/audio/synth/BiquadFilter.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/FormantVoice.h"
#include "platform/audio/synth/Instruments.h"
#include "platform/audio/synth/NoiseSource.h"
#include "platform/audio/synth/Reverb.h"
#include "platform/util/MathUtil.h"
#include "services/GameSoundRecipes.h"

namespace {
// Builds stadium cues as sample buffers from two layers: Voices, a choir of synthesised shouters,
// and Murmur, filtered noise. A Director steers the choir, returning pitch, vowel, loudness and
// breath for one voice at one moment; Cheering makes one for random shouting, while the groan and
// the chant supply their own. One envelope usually drives both layers so they swell together. The
// cue functions balance and mix the layers, add claps, drums or whistles where wanted, and end
// with reverb, DC removal and peak normalising. Seeds are fixed, so adding or reordering random
// draws changes what follows.
constexpr int kRate = 22050;  // a crowd has little above 8 kHz
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
using Curve = Envelope::Curve;

// What a Director answers for one voice: pitch in Hz as for a man, since Voices raises it for
// women, and amp as a target that Voices glides towards rather than jumps to.
struct VoiceFrame {
  float pitch;
  Vowel vowel;
  float amp;
  float breath;
};
using Director = std::function<VoiceFrame(int voice, float t)>;

// `count` voices steered by `direct` (asked every 16 samples); a share of
// them are women's voices.
SynthBuffer Voices(float seconds, int count, float womenShare, std::uint64_t seed,
                   const Director& direct) {
  SynthBuffer out(kRate, seconds);
  NoiseSource n(seed);
  // Renders one voice from start to end before the next, so a Director sees time run from 0 again
  // for each k and must keep its state per voice.
  for (int k = 0; k < count; ++k) {
    FormantVoice v(kRate, seed * 977 + static_cast<std::uint64_t>(k) * 131 + 7);
    bool woman = n.Uniform() < womenShare;
    v.SetFormantScale(woman ? 1.17f : n.Range(0.95f, 1.05f));
    v.SetJitter(0.03f);
    float gain = n.Range(0.5f, 1.0f), amp = 0.0f;
    VoiceFrame f{};
    for (int i = 0; i < out.size(); ++i) {
      if (i % 16 == 0) {
        f = direct(k, static_cast<float>(i) / kRate);
        // f was freshly fetched just above, so the factor is applied once per frame and does not
        // build up between the 16-sample updates.
        if (woman) f.pitch *= 1.7f;
      }
      // The gain closes 0.4% of the gap per sample, a time constant of 250 samples; without it the
      // on/off steps from the Director would click.
      amp += (f.amp - amp) * 0.004f;  // ~10 ms smoothing
      // Skips synthesis while a voice is silent. amp is updated before the test, so a finished
      // shout still fades out and a new one starts as soon as the target rises.
      if (amp < 1e-4f && f.amp <= 0.0f) continue;
      out[i] += v.Next(f.pitch, f.vowel, f.breath) * amp * gain;
    }
  }
  // Independent voices add in power, so the sum grows with the square root of their number: 25
  // voices are scaled by 1/5. The max avoids dividing by zero.
  out.Scale(1.0f / std::sqrt(static_cast<float>(std::max(1, count))));
  return out;
}

// Free shouting: each voice holds a vowel for a moment, pauses, shouts again;
// `intensity` (0..1 over time) sets how many shout and how high.
Director Cheering(int count, float pitchLo, float pitchHi, std::vector<Vowel> vowels,
                  Envelope intensity, std::uint64_t seed) {
  struct State {
    float base, next = 0.0f, drift = 0.0f;
    bool on = false;
    Vowel vowel{}, target{};
  };
  // Held by shared_ptr because the lambda is const and std::function may copy it; copies then
  // advance the same state. Use a fresh Director per render, since the `next` times are left at
  // the end of the last one.
  auto noise = std::make_shared<NoiseSource>(seed);
  auto states = std::make_shared<std::vector<State>>(static_cast<size_t>(count));
  for (State& s : *states) s.base = noise->Range(pitchLo, pitchHi);
  return [=](int k, float t) {
    // k is not range-checked, so `count` here must be at least the count given to Voices.
    State& s = (*states)[static_cast<size_t>(k)];
    float in = std::clamp(intensity.At(t), 0.0f, 1.0f);
    if (t >= s.next) {
      // The chance of shouting runs from 25% at rest to 95% at full intensity, so a calm crowd is
      // still never quite silent by rule.
      s.on = noise->Uniform() < 0.25f + 0.7f * in;
      s.next = t + (s.on ? noise->Range(0.25f, 1.1f) : noise->Range(0.1f, 0.6f));
      // The modulo keeps the index in range even if the draw rounds up to the size; `vowels` must
      // not be empty.
      s.target = vowels[static_cast<size_t>(noise->Uniform() * vowels.size()) % vowels.size()];
      s.drift = noise->Range(-0.06f, 0.06f);
    }
    // A zero f1 means no vowel has been set yet, so the first call starts on the target. After
    // that the mouth moves 5% of the way per call, gliding between vowels.
    s.vowel = Vowel::Lerp(s.vowel.f1 > 0 ? s.vowel : s.target, s.target, 0.05f);
    // Excitement raises the pitch by up to 35%: a base of 200 Hz at full intensity with a drift of
    // 0.06 gives 200 * 1.41 = 282 Hz.
    float pitch = s.base * (1.0f + 0.35f * in + s.drift);
    return VoiceFrame{pitch, s.vowel, s.on ? 0.35f + 0.65f * in : 0.0f, 0.15f};
  };
}

// The murmur under the voices: speech-band noise whose loudness wanders.
SynthBuffer Murmur(float seconds, const Envelope& intensity, std::uint64_t seed) {
  SynthBuffer out(kRate, seconds);
  NoiseSource n(seed);
  BiquadFilter low(kRate, BiquadFilter::Type::BandPass, 600.0f, 0.9f);
  BiquadFilter mid(kRate, BiquadFilter::Type::BandPass, 1700.0f, 1.3f);
  BiquadFilter air(kRate, BiquadFilter::Type::BandPass, 3500.0f, 1.0f);
  float w1 = 0, w2 = 0, w3 = 0;
  for (int i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Three smoothed random walks, stepped every 64 samples (about 3 ms), move the band gains. The
    // low band wanders slowest and the air fastest, so the bands don't pulse together.
    if (i % 64 == 0) {
      w1 += (n.White() - w1) * 0.05f;
      w2 += (n.White() - w2) * 0.12f;
      w3 += (n.White() - w3) * 0.3f;
    }
    float in = std::clamp(intensity.At(t), 0.0f, 1.0f);
    float x = n.Pink();
    // The higher bands depend more on intensity: at 0 the air band is gone and the mid band is at
    // 0.4 of its gain, so a louder crowd also sounds brighter.
    float s = low.Process(x) * (0.8f + 0.5f * w1) +
              mid.Process(x) * (0.5f + 0.4f * w2) * (0.4f + in) +
              air.Process(x) * 0.25f * in * (0.6f + 0.4f * w3);
    out[i] = s * (0.25f + 0.75f * in) * 2.5f;
  }
  return out;
}

// Fades come after the reverb so that its tail is cut smoothly, and normalising comes last so the
// peak is exact. A loop gets no fades, as they would leave a dip at the seam. Earlier Scale calls
// on a whole mix therefore change balance, not final loudness.
SynthBuffer Finish(SynthBuffer b, float peak, bool loop, float wet = 0.35f) {
  Reverb::Apply(b, {0.9f, 0.55f, wet}, loop);
  b.RemoveDc();
  if (!loop) {
    b.FadeIn(0.01f);
    b.FadeOut(0.25f);
  }
  b.NormalizePeak(peak);
  return b;
}

// A is listed twice, so it takes half of the picks.
const std::vector<Vowel> kCheer = {Vowel::A(), Vowel::E(), Vowel::O(), Vowel::A()};
}  // namespace

namespace GameSoundRecipes {
SynthBuffer CrowdExcite() {
  const float len = 3.6f;
  // The durations add up to len (1.1 + 0.6 + 1.9 = 3.6), so the swell ends with the buffer; change
  // them together.
  Envelope swell = Envelope(0.25f).Then(1.1f, 1.0f).Then(0.6f, 0.9f).Then(1.9f, 0.2f, Curve::Exp);
  SynthBuffer b = Murmur(len, swell, 21);
  b.Mix(Voices(len, 18, 0.3f, 22, Cheering(18, 150, 230, kCheer, swell, 23)), 0.0f, 1.2f);
  return Finish(std::move(b), 0.7f, false);
}

SynthBuffer CrowdFew() {
  const float len = 3.0f;
  Envelope swell = Envelope(0.3f).Then(0.6f, 1.0f).Then(2.4f, 0.1f, Curve::Exp);
  SynthBuffer b = Murmur(len, swell, 31);
  b.Scale(0.15f);
  b.Mix(Voices(len, 5, 0.4f, 32, Cheering(5, 140, 210, kCheer, swell, 33)), 0.0f, 1.1f);
  // A few people clapping, each at their own pace.
  NoiseSource n(34);
  for (int person = 0; person < 3; ++person) {
    float pace = n.Range(0.22f, 0.32f);
    // Stops 0.8 s before the end to leave room for the last claps to ring. The clap seed comes
    // from the time in hundredths, so successive claps differ.
    for (float t = n.Range(0.05f, 0.3f); t < len - 0.8f; t += pace * n.Range(0.9f, 1.1f))
      b.Mix(Instruments::Clap(kRate, 340 + static_cast<std::uint64_t>(t * 100)), t,
            0.12f * swell.At(t));
  }
  // Does its own finishing instead of calling Finish, with a lower wet level and a shorter fade
  // for a handful of people.
  Reverb::Apply(b, {0.6f, 0.5f, 0.2f});
  b.RemoveDc();
  b.FadeOut(0.2f);
  b.NormalizePeak(0.5f);
  return b;
}

SynthBuffer CrowdGoal() {
  const float len = 6.0f;
  Envelope roar = Envelope(0.3f).Then(0.5f, 1.0f).Then(2.3f, 0.95f).Then(3.2f, 0.15f, Curve::Exp);
  SynthBuffer b = Murmur(len, roar, 41);
  b.Scale(1.3f);
  b.Mix(Voices(len, 26, 0.3f, 42,
               Cheering(26, 170, 260, {Vowel::E(), Vowel::A(), Vowel::A(), Vowel::O()}, roar, 43)),
        0.0f, 1.3f);
  // Fans whistling through their fingers.
  NoiseSource n(44);
  for (int w = 0; w < 4; ++w) {
    float at = n.Range(0.4f, 2.8f), dur = n.Range(0.5f, 1.0f), hz = n.Range(1900.0f, 2800.0f);
    SynthBuffer whistle(kRate, dur);
    float phase = 0.0f;
    for (int i = 0; i < whistle.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      float x = t / dur;
      float f = hz * (1.0f + 0.25f * std::sin(Mathf::PI * x) - 0.1f * x);
      // Phase is accumulated because the frequency glides; sin(2*pi*f*t) with a changing f would
      // bend the pitch wrongly. A 2000 Hz whistle rises to 2400 at its middle and ends at 1800.
      phase += kTwoPi * f / kRate;
      whistle[i] = std::sin(phase) * std::sin(Mathf::PI * x);
    }
    b.Mix(whistle, at, 0.05f);
  }
  return Finish(std::move(b), 0.9f, false, 0.4f);
}

SynthBuffer CrowdAuuu() {
  const float len = 2.4f;
  // Lasts 2.28 s, which leaves 0.12 s for the latest voice's lag before the 2.4 s buffer ends.
  Envelope level = Envelope(0.0f).Then(0.18f, 1.0f).Then(0.8f, 0.8f).Then(1.3f, 0.0f, Curve::Exp);
  NoiseSource n(51);
  std::vector<float> base(22), lag(22);
  for (size_t k = 0; k < base.size(); ++k) {
    base[k] = n.Range(180.0f, 250.0f);
    lag[k] = n.Range(0.0f, 0.12f);
  }
  // Everybody together: "aah" falling into "oooh", pitch sinking with hope.
  Director groan = [=](int k, float t) {
    float tt = std::max(0.0f, t - lag[static_cast<size_t>(k)]);
    // "A" is held for 0.15 s, then slides to "U" by 0.95 s. Pitch sinks over 1.8 s from 1.1 to 0.7
    // of the base, so 200 Hz goes from 220 to 140.
    float x = std::clamp((tt - 0.15f) / 0.8f, 0.0f, 1.0f);
    Vowel v = Vowel::Lerp(Vowel::A(), Vowel::U(), x);
    float pitch = base[static_cast<size_t>(k)] * (1.1f - 0.4f * std::min(1.0f, tt / 1.8f));
    return VoiceFrame{pitch, v, tt > 0.0f ? level.At(tt) : 0.0f, 0.12f};
  };
  SynthBuffer b = Voices(len, 22, 0.3f, 52, groan);
  b.Scale(1.4f);
  b.Mix(Murmur(len, level, 53), 0.0f, 0.35f);
  return Finish(std::move(b), 0.75f, false);
}

SynthBuffer CrowdDrums() {
  const float len = 4.4f, beat = 0.5f;
  Envelope bed = Envelope(0.5f).Then(len, 0.5f);
  SynthBuffer b = Murmur(len, bed, 61);
  b.Scale(0.3f);
  b.Mix(Voices(len, 8, 0.3f, 62, Cheering(8, 140, 200, kCheer, bed, 63)), 0.0f, 0.5f);
  // The fans' rhythm: boom . boom . boom-boom-boom . , the crowd clapping along.
  const float pattern[] = {0.0f, 1.0f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 6.5f, 7.0f};
  int hit = 0;
  for (float p : pattern) {
    // The 0.05 s lead keeps the first stroke clear of the 10 ms fade-in that Finish applies.
    float at = 0.05f + p * beat;
    b.Mix(Instruments::Tom(kRate, 58.0f, 0.45f, 600 + hit), at, 0.9f);
    b.Mix(Instruments::Tom(kRate, 61.0f, 0.4f, 700 + hit), at + 0.012f, 0.5f);  // a second drummer
    for (int c = 0; c < 6; ++c)
      b.Mix(Instruments::Clap(kRate, 800 + hit * 10 + c), at + 0.006f * c, 0.15f);
    ++hit;
  }
  return Finish(std::move(b), 0.85f, false, 0.3f);
}

SynthBuffer CrowdSing() {
  // An original chant, one syllable per note: semitones above the key note,
  // start in beats, length in beats.
  struct Note {
    float semis, at, len;
    int vowel;  // 0 "o", 1 "a", 2 "e"
  };
  const Note tune[] = {{0, 0, 1, 0},  {4, 1, 1, 1},     {7, 2, 1.5f, 0},     {7, 3.5f, 0.5f, 2},
                       {5, 4, 1, 1},  {4, 5, 1, 0},     {2, 6, 2, 1},        {2, 8, 1, 0},
                       {5, 9, 1, 1},  {9, 10, 1.5f, 0}, {9, 11.5f, 0.5f, 2}, {7, 12, 1, 1},
                       {4, 13, 1, 0}, {0, 14, 2, 1}};
  // The tune fills 16 beats (6.4 s); the extra 0.6 s holds the late singers and the reverb tail.
  const float beat = 0.4f, len = 16 * beat + 0.6f, key = 175.0f;  // F3
  const Vowel vowels[] = {Vowel::O(), Vowel::A(), Vowel::E()};
  NoiseSource n(71);
  std::vector<float> detune(24), late(24);
  for (size_t k = 0; k < detune.size(); ++k) {
    detune[k] = n.Range(-0.025f, 0.025f);
    late[k] = n.Range(0.0f, 0.06f);
  }
  Director sing = [=](int k, float t) {
    float tt = t - late[static_cast<size_t>(k)];
    for (const Note& note : tune) {
      float s = note.at * beat, e = s + note.len * beat;
      // Notes abut and the end is exclusive, so at a boundary just the next note matches. Before a
      // singer's late entry and after the last note nothing matches, and the silent frame below is
      // returned.
      if (tt < s || tt >= e) continue;
      float x = (tt - s) / (e - s);
      // A 30 ms attack and a fade over the last 15% separate repeated notes, such as the two on
      // semitone 7.
      float amp = std::min(1.0f, (tt - s) / 0.03f) * (x > 0.85f ? (1.0f - x) / 0.15f : 1.0f);
      float hz = key * std::pow(2.0f, note.semis / 12.0f) * (1.0f + detune[static_cast<size_t>(k)]);
      return VoiceFrame{hz, vowels[note.vowel], amp, 0.1f};
    }
    return VoiceFrame{key, Vowel::O(), 0.0f, 0.1f};
  };
  SynthBuffer b = Voices(len, 24, 0.25f, 72, sing);
  b.Scale(1.3f);
  b.Mix(Murmur(len, Envelope(0.5f).Then(len, 0.5f), 73), 0.0f, 0.25f);
  return Finish(std::move(b), 0.8f, false, 0.4f);
}

SynthBuffer CrowdBed() {
  const float len = 8.0f;
  Envelope calm =
      Envelope(0.35f).Then(2.0f, 0.45f).Then(2.0f, 0.3f).Then(2.0f, 0.45f).Then(2.0f, 0.35f);
  SynthBuffer b = Murmur(len, calm, 81);
  b.Mix(Voices(len, 10, 0.3f, 82, Cheering(10, 130, 200, kCheer, calm, 83)), 0.0f, 0.5f);
  // Loop seam: cross-fade the last half second into the first.
  const int fade = kRate / 2;
  SynthBuffer looped(kRate, len - 0.5f);
  for (int i = 0; i < looped.size(); ++i) looped[i] = b[i];
  for (int i = 0; i < fade; ++i) {
    float x = static_cast<float>(i) / fade;
    // Square-root weights keep the loudness of unrelated noise steady. At i = 0 the output is
    // b[looped.size()], the sample that follows the loop's last one, so the wrap is continuous.
    // This needs b to hold looped.size() + fade samples: 165375 + 11025 = 176400, exactly 8 s.
    looped[i] = b[i] * std::sqrt(x) + b[looped.size() + i] * std::sqrt(1.0f - x);
  }
  return Finish(std::move(looped), 0.5f, true, 0.3f);
}
}  // namespace GameSoundRecipes
