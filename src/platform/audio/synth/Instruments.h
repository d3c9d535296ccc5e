#pragma once
// Single notes and drum hits, each rendered into its own buffer so that a
// piece of music (or a crowd's drums) can be put together by mixing them in
// at their times. All are mono at the given sample rate.
#include <cstdint>
#include <vector>

#include "platform/audio/synth/SynthBuffer.h"

class Instruments {
 public:
  // Equal temperament, A4 (note 69) = 440 Hz.
  static float NoteHz(float midiNote);

  // Drums.
  static SynthBuffer Kick(int sampleRate, float punch = 1.0f);
  static SynthBuffer Snare(int sampleRate, std::uint64_t seed);
  static SynthBuffer Clap(int sampleRate, std::uint64_t seed);
  static SynthBuffer HiHat(int sampleRate, std::uint64_t seed, bool open = false);
  static SynthBuffer Shaker(int sampleRate, std::uint64_t seed);
  // A big drum skin: `hz` its pitch, `decay` seconds (bass drums, surdos, toms).
  static SynthBuffer Tom(int sampleRate, float hz, float decay, std::uint64_t seed);
  // A metallic bell or cowbell stroke.
  static SynthBuffer Bell(int sampleRate, float hz, float decay);

  // Pitched notes of `seconds` held length (plus their release).
  static SynthBuffer Bass(int sampleRate, float hz, float seconds);
  static SynthBuffer Pad(int sampleRate, const std::vector<float>& hz, float seconds,
                         std::uint64_t seed);
  static SynthBuffer Lead(int sampleRate, float hz, float seconds);
  static SynthBuffer Pluck(int sampleRate, float hz, float seconds);
  static SynthBuffer Brass(int sampleRate, float hz, float seconds);
};
