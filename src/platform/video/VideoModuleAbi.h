#pragma once
// What the game and its video module (brasquell-video: FFmpeg's writer built
// apart, so that FFmpeg loads on the first recording and not at every start)
// pass each other. Writers cross as the header-only VideoWriter, so both sides
// must come from the same build; the module logs through the game's log
// rather than a copy of its own.
#include "platform/video/VideoWriter.h"

// Raised whenever these structs or VideoWriter change.
inline constexpr int kVideoModuleAbi = 1;
// The level the module logs its failures at (LogLevel::Warning's value).
inline constexpr int kVideoModuleWarning = 2;

extern "C" {
struct VideoModuleHost {
  int abi;
  // One whole "ClassName: ..." line at a LogLevel value; called from any thread.
  void (*log)(int level, const char* line);
};

struct VideoModuleApi {
  int abi;
  // The encoder the module would use ("libx264", "libvpx-vp9"), or "" where none is there.
  const char* (*encoderName)();
  // A new writer for the caller to own and delete; nullptr when out of memory.
  VideoWriter* (*createWriter)();
};

// The module's one export; nullptr when the host's abi is not the module's.
const VideoModuleApi* brasquell_video_module(const VideoModuleHost* host);
}

using VideoModuleEntry = decltype(&brasquell_video_module);
inline constexpr const char kVideoModuleEntryName[] = "brasquell_video_module";
