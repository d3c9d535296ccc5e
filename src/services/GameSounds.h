#pragma once
// Every sound of the game, synthesised by our own code (nothing is loaded
// from files). Clips are made on first use, or all at once at start-up, and
// are the same on every run.
//
//   AudioClipPtr w = GameSounds::Get("whistle_kickoff");
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

class GameSounds {
 public:
  struct Entry {
    const char* name;
    const char* description;
    bool loops;  // meant to play looped (music, beds)
  };
  // Every clip the game has, in a fixed order.
  static const std::vector<Entry>& Entries();
  static bool Exists(std::string_view name);
  // The clip of that name; nothing (and a log line) for an unknown name.
  static AudioClipPtr Get(std::string_view name);
  // A new copy of the clip, made afresh (not cached); nothing for an unknown name.
  static AudioClipPtr Make(std::string_view name);
  // Makes every clip now, so that no sound is made in the middle of play.
  static void GenerateAll();
  // The referee's whistles in the match's order: the kick-off whistle first,
  // then the intervention variants.
  static std::vector<AudioClipPtr> Whistles();
  // The clip that belongs in a scene's sound field, by the field's name
  // ("audioClipBallKick", "audioClipCrowdGoal", "ButtonClickSound",
  // "audioClipStandard"...); nothing for a field without one.
  static AudioClipPtr ForField(std::string_view field);
  // Writes every clip as DIR/<name>.wav; false plus `error` at the first failure.
  static bool WriteWavFiles(const std::string& dir, std::string* error);
};
