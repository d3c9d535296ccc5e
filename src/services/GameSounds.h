#pragma once
// Every sound of the game, synthesised by our own code (nothing is shipped
// as files). A clip's length is known at once; its samples are made the first
// time they are needed (a headless match never needs them), or on worker
// threads at start-up when a sound device is open, and are the same on every
// run. Made samples can be kept in the data directory's cache, keyed by a
// hash of the recipes' code, so that the next start reads them back.
//
//   AudioClipPtr w = GameSounds::Get("whistle_kickoff");
#include <filesystem>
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
  // The clip of that name, the same one every time; nothing (and a log line)
  // for an unknown name.
  static AudioClipPtr Get(std::string_view name);
  // A new copy of the clip, synthesised now; nothing for an unknown name.
  static AudioClipPtr Make(std::string_view name);
  // A new clip whose samples are made (or read from the cache) on first use.
  static AudioClipPtr Load(std::string_view name);

  // Samples made from now on are read from and written to the cache below
  // `dataDir` (folders of older recipes there are removed); an empty path
  // keeps nothing. False (and a log line) when the folder cannot be made.
  static bool UseCache(const std::filesystem::path& dataDir);
  // The cache folder of the current recipes below `dataDir`.
  static std::filesystem::path CacheFolder(const std::filesystem::path& dataDir);
  // Starts making every clip's samples on worker threads and returns at once,
  // so that no sound is made in the middle of play; a clip played before its
  // worker is done waits for it.
  static void PrepareAll();
  // Returns when PrepareAll's workers are done.
  static void WaitForAll();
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
