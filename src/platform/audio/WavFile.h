#pragma once
// 16-bit PCM WAV files: written by the `sounds` tool so the game's sounds can
// be heard and inspected with other programs; read back by tests.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"

class WavFile {
 public:
  // The clip's samples, clamped to full scale; false plus `error` on failure.
  static bool Write(const AudioClip& clip, const std::filesystem::path& path, std::string* error);
  // Bytes of a WAV file holding the clip.
  static std::string Encode(const AudioClip& clip);
  // A 16-bit PCM WAV file (mono or stereo); nothing for anything else.
  static std::optional<AudioClip> Decode(const std::string& bytes, std::string* error);
};
