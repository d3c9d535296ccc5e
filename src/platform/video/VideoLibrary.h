#pragma once
// The video writer, from the module brasquell-video that links FFmpeg. It is
// loaded on the first recording or encoder query: linked into the game, FFmpeg
// and the seventy libraries it brings would load at every start.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/VideoWriter.h"

class VideoLibrary {
 public:
  static constexpr const char* kModuleFile = "brasquell-video.so";

  // The encoder recordings would use ("libx264", "libvpx-vp9"); empty, with
  // the reason in `why`, when the module, FFmpeg or both encoders are missing:
  // then nothing can be recorded.
  static std::string EncoderName(std::string* why = nullptr);
  // A new writer; nullptr (and `why`) when the module cannot be loaded.
  static VideoWriterPtr CreateWriter(std::string* why = nullptr);

  // Where the module is looked for, the first file found being loaded:
  // $BRASQUELL_VIDEO_MODULE alone when set; beside the executable (the build
  // tree); the installed tree's library folder beside its bin/; this build's
  // module (tests and benchmarks run from other folders); the configured prefix.
  static std::vector<std::filesystem::path> Candidates();
};
