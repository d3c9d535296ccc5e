// The game's music: short pieces written here as note lists and played by
// the synthesiser's instruments. Every piece is a seamless loop: notes and
// reverb that ring past the end come round at the start.
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/audio/synth/Instruments.h"
#include "platform/audio/synth/Reverb.h"
#include "services/GameSoundRecipes.h"

namespace {
// Renders three looping pieces from note lists on a grid of sixteenths. Song owns the output
// buffer and turns bar and step into seconds; each piece walks its bars, picks the chord for the
// bar, has Instruments render single notes and mixes them in through Add, while Drum supplies
// cached hits. Sounds that run past the end wrap to the start, which makes the loops seamless.
// Finish must come last, since it masters the buffer and moves it out of the Song.
constexpr int kRate = 32000;

// The length is fixed at construction: 16 bars at 116 bpm give a step of 60 / 116 / 4 = 0.129 s
// and a buffer of 256 steps, about 33.1 s.
class Song {
 public:
  Song(float bpm, int bars)
      : step_(60.0f / bpm / 4.0f), bars_(bars), out_(kRate, bars * 16 * step_) {}

  // Bars count from 0 and steps may be fractional; bar 2, step 4 is step 36, or about 4.66 s at
  // 116 bpm.
  float Time(int bar, float step) const { return (static_cast<float>(bar) * 16.0f + step) * step_; }
  float Steps(float n) const { return n * step_; }
  void Add(const SynthBuffer& note, int bar, float step, float gain) {
    // The final true wraps the part of a note beyond the end back to the start; without it the
    // tails would be cut at the loop point.
    out_.Mix(note, Time(bar, step), gain, true);
  }
  // Drum hits are made once per kind and reused.
  const SynthBuffer& Drum(const std::string& kind, int variant) {
    // The variant selects the noise seed, so equal variants give identical hits and different ones
    // vary the sound. Kick and the bells ignore it, but it still makes a separate cache entry.
    auto key = std::make_pair(kind, variant);
    auto it = drums_.find(key);
    if (it != drums_.end()) return it->second;
    std::uint64_t seed = 500 + static_cast<std::uint64_t>(variant);
    // A kind not named here falls through to the 990 Hz bell. That is how "agogo_lo" gets its
    // sound, and a misspelt kind would ring the same bell.
    SynthBuffer b = kind == "kick"       ? Instruments::Kick(kRate)
                    : kind == "snare"    ? Instruments::Snare(kRate, seed)
                    : kind == "clap"     ? Instruments::Clap(kRate, seed)
                    : kind == "hat"      ? Instruments::HiHat(kRate, seed, false)
                    : kind == "ohat"     ? Instruments::HiHat(kRate, seed, true)
                    : kind == "shaker"   ? Instruments::Shaker(kRate, seed)
                    : kind == "surdo"    ? Instruments::Tom(kRate, 62.0f, 0.5f, seed)
                    : kind == "tamborim" ? Instruments::Tom(kRate, 520.0f, 0.06f, seed)
                    : kind == "agogo_hi" ? Instruments::Bell(kRate, 1320.0f, 0.25f)
                                         : Instruments::Bell(kRate, 990.0f, 0.25f);
    // The returned reference stays valid while more drums are added, because std::map does not
    // move its elements.
    return drums_.emplace(key, std::move(b)).first->second;
  }
  int bars() const { return bars_; }

  SynthBuffer Finish(float reverbWet) {
    Reverb::Apply(out_, {0.6f, 0.5f, reverbWet}, true);
    out_.RemoveDc();
    // Levelling first gives Saturate the same input peak however many notes were mixed; saturation
    // alters the peak, so it is set again afterwards.
    out_.NormalizePeak(0.9f);
    out_.Saturate(1.1f);
    out_.NormalizePeak(0.75f);
    // A member is not moved implicitly on return, so std::move avoids copying the whole piece. The
    // Song must not be used afterwards.
    return std::move(out_);
  }

 private:
  // Declared before out_ because members initialise in this order and the buffer length is
  // computed from step_.
  float step_;
  int bars_;
  SynthBuffer out_;
  std::map<std::pair<std::string, int>, SynthBuffer> drums_;
};

struct Chord {
  int root;  // MIDI note of the root, around the fourth octave
  bool minor;
  // Builds root, third and fifth: Am (57) gives 57, 60, 64, and 69, 72, 76 with a shift of 1.
  // MusicDance and the arpeggios index this result with 0 to 2.
  std::vector<float> Tones(int octaveShift = 0) const {
    float r = static_cast<float>(root + 12 * octaveShift);
    return {r, r + (minor ? 3.0f : 4.0f), r + 7.0f};
  }
};
constexpr Chord C{60, false}, G{55, false}, Am{57, true}, F{53, false}, Em{52, true}, E{52, false},
    D{62, false}, Dm{62, true};

// midi is a note number in MusicMenu's tune, but in MusicDance's riff it holds an index into the
// chord's tones.
struct Note {
  float step, midi, len;  // within a bar, in sixteenths
};

std::vector<float> Hz(const std::vector<float>& midi) {
  std::vector<float> hz;
  for (float m : midi) hz.push_back(Instruments::NoteHz(m));
  return hz;
}
}  // namespace

namespace GameSoundRecipes {
SynthBuffer MusicMenu() {
  // Bright and friendly: intro, a tune, a plucked bridge, then round again.
  Song s(116.0f, 16);
  // One chord per bar, indexed without a check, so the list must be as long as the Song's bar
  // count.
  const std::vector<Chord> chords = {C, G, Am, F, C, G, Am, F, C, G, F, G, Am, F, C, G};
  const std::vector<std::vector<Note>> tune = {
      {{0, 76, 4}, {4, 79, 2}, {6, 76, 2}, {8, 74, 4}, {12, 72, 4}},
      {{0, 74, 6}, {6, 71, 2}, {8, 74, 4}, {12, 79, 4}},
      {{0, 72, 4}, {4, 76, 4}, {8, 81, 6}, {14, 79, 2}},
      {{0, 77, 4}, {4, 76, 2}, {6, 74, 2}, {8, 72, 8}},
      {{0, 76, 4}, {4, 79, 2}, {6, 81, 2}, {8, 79, 4}, {12, 76, 4}},
      {{0, 74, 4}, {4, 79, 4}, {8, 74, 4}, {12, 71, 4}},
      {{0, 69, 4}, {4, 72, 4}, {8, 77, 4}, {12, 76, 4}},
      {{0, 74, 8}, {12, 67, 4}},
  };
  for (int bar = 0; bar < s.bars(); ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar)];
    s.Add(Instruments::Pad(kRate, Hz(c.Tones()), s.Steps(16), 300 + bar), bar, 0, 0.45f);
    for (int st = 0; st < 16; st += 2) {
      // Two octaves below the chord, jumping up one octave on steps 6 and 14: for C that is 36 and
      // 48.
      float note = static_cast<float>(c.root - 24 + (st % 8 == 6 ? 12 : 0));
      s.Add(Instruments::Bass(kRate, Instruments::NoteHz(note), s.Steps(1.6f)), bar, st, 0.5f);
      // The hat is accented between the beats, on steps 2, 6, 10 and 14.
      s.Add(s.Drum("hat", st), bar, st, st % 4 == 2 ? 0.22f : 0.12f);
    }
    // Layers enter by bar: pad, bass and hat from 0, kick and clap from 4, the tune from 4 to 11,
    // plucks from 12. The tune's eight bars are therefore indexed by bar - 4.
    if (bar >= 4) {
      for (int b = 0; b < 4; ++b) s.Add(s.Drum("kick", 0), bar, b * 4.0f, 0.75f);
      s.Add(s.Drum("clap", bar), bar, 4, 0.35f);
      s.Add(s.Drum("clap", bar + 1), bar, 12, 0.35f);
    }
    if (bar >= 4 && bar < 12)
      for (const Note& n : tune[static_cast<size_t>(bar - 4)])
        s.Add(Instruments::Lead(kRate, Instruments::NoteHz(n.midi), s.Steps(n.len) * 0.9f), bar,
              n.step, 0.32f);
    if (bar >= 12) {
      auto tones = c.Tones(1);
      const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int k = 0; k < 8; ++k)
        s.Add(Instruments::Pluck(kRate, Instruments::NoteHz(tones[static_cast<size_t>(order[k])]),
                                 s.Steps(1.5f)),
              bar, k * 2.0f, 0.28f);
    }
  }
  return s.Finish(0.2f);
}

SynthBuffer MusicSkillgame() {
  // Against the clock: faster, minor, a running arpeggio that never rests.
  Song s(140.0f, 16);
  const std::vector<Chord> chords = {Am, F, C, G, Am, F, E, E, Am, F, C, G, Dm, F, E, E};
  for (int bar = 0; bar < s.bars(); ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar)];
    auto tones = c.Tones(1);
    const int order[] = {0, 1, 2, 1, 0, 2, 1, 2, 0, 1, 2, 1, 0, 2, 1, 0};
    for (int st = 0; st < 16; ++st) {
      // The second half of odd bars runs an octave higher. In bar 1 (F) the tones are 65, 69, 72,
      // so step 8 plays 77.
      float m = tones[static_cast<size_t>(order[st])] + (st >= 8 && bar % 2 ? 12.0f : 0.0f);
      s.Add(Instruments::Pluck(kRate, Instruments::NoteHz(m), s.Steps(0.8f)), bar, st, 0.22f);
    }
    for (int st = 0; st < 16; st += 2)
      s.Add(Instruments::Bass(kRate, Instruments::NoteHz(static_cast<float>(c.root - 24)),
                              s.Steps(1.2f)),
            bar, st, 0.55f);
    for (int b = 0; b < 4; ++b) {
      s.Add(s.Drum("kick", 0), bar, b * 4.0f, 0.8f);
      s.Add(s.Drum("ohat", b), bar, b * 4.0f + 2.0f, 0.18f);
    }
    s.Add(s.Drum("snare", bar), bar, 4, 0.4f);
    s.Add(s.Drum("snare", bar + 1), bar, 12, 0.4f);
    // An extra, quieter snare closes each group of four bars and leads into the next.
    if (bar % 4 == 3) s.Add(s.Drum("snare", bar + 2), bar, 14, 0.25f);
    // Stabs and a high lead note join for the second half of the piece; the lead lasts 3.5 steps
    // from step 12, so it ends just before the next bar.
    if (bar >= 8) {
      // Stabs on the chord, an octave up, pushing the beat.
      const float hits[] = {0, 3, 6, 10};
      for (float h : hits)
        s.Add(Instruments::Pad(kRate, Hz(c.Tones(1)), s.Steps(1.2f), 400 + bar), bar, h, 0.3f);
      s.Add(Instruments::Lead(kRate, Instruments::NoteHz(tones[2] + 12.0f), s.Steps(3.5f)), bar, 12,
            0.22f);
    }
  }
  return s.Finish(0.15f);
}

SynthBuffer MusicDance() {
  // The goal party: a carnival groove of surdo, tamborim, bells and shaker,
  // with a brass riff on top.
  Song s(124.0f, 8);
  const std::vector<Chord> chords = {G, C, D, C, G, C, D, G};
  for (int bar = 0; bar < s.bars(); ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar)];
    for (int b = 0; b < 4; ++b) s.Add(s.Drum("kick", 0), bar, b * 4.0f, 0.55f);
    s.Add(s.Drum("surdo", 0), bar, 0, 0.4f);   // muffled first stroke
    s.Add(s.Drum("surdo", 1), bar, 4, 0.85f);  // the open answer
    s.Add(s.Drum("surdo", 2), bar, 8, 0.4f);
    s.Add(s.Drum("surdo", 3), bar, 12, 0.85f);
    const float tam[] = {0, 3, 6, 8, 10, 13};
    for (float t : tam) s.Add(s.Drum("tamborim", static_cast<int>(t)), bar, t, 0.3f);
    const float agogo[] = {0, 2, 5, 8, 10, 14};
    for (int k = 0; k < 6; ++k)
      s.Add(s.Drum(k % 2 ? "agogo_lo" : "agogo_hi", 0), bar, agogo[k], 0.16f);
    for (int st = 0; st < 16; ++st)
      s.Add(s.Drum("shaker", st), bar, st, st % 4 == 2 ? 0.3f : 0.15f);
    s.Add(s.Drum("clap", bar), bar, 4, 0.3f);
    s.Add(s.Drum("clap", bar + 1), bar, 12, 0.3f);
    const float bassSteps[] = {0, 3, 6, 8, 11, 14};
    for (int k = 0; k < 6; ++k) {
      // The third note of each group of three is a fifth higher: over G the line is 31, 31, 38,
      // twice per bar.
      float m = static_cast<float>(c.root - 24 + (k % 3 == 2 ? 7 : 0));
      s.Add(Instruments::Bass(kRate, Instruments::NoteHz(m), s.Steps(1.8f)), bar, bassSteps[k],
            0.5f);
    }
    auto tones = c.Tones(1);
    // Written as chord-tone indices so the same riff follows the harmony: over G (67, 71, 74) it
    // plays 67, 71, 74, 71, 67.
    const Note riff[] = {{0, 0, 2}, {3, 1, 1}, {6, 2, 2}, {10, 1, 2}, {12, 0, 3}};
    for (const Note& n : riff) {
      float m = tones[static_cast<size_t>(n.midi)];
      s.Add(Instruments::Brass(kRate, Instruments::NoteHz(m), s.Steps(n.len) * 0.85f), bar, n.step,
            0.22f);
      // Doubles the riff an octave below, more quietly, to thicken the brass.
      s.Add(Instruments::Brass(kRate, Instruments::NoteHz(m - 12.0f), s.Steps(n.len) * 0.85f), bar,
            n.step, 0.14f);
    }
  }
  return s.Finish(0.18f);
}
}  // namespace GameSoundRecipes
