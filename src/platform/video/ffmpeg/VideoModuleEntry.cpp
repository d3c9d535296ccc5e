// The one function the module brasquell-video exports (VideoModuleAbi.h).
#include <new>

#include "platform/video/VideoModuleAbi.h"
#include "platform/video/ffmpeg/FfmpegVideoWriter.h"

namespace {
const char* EncoderName() {
  // Kept: the game reads the text after the call.
  static const std::string name = FfmpegVideoWriter::EncoderName();
  return name.c_str();
}

VideoWriter* CreateWriter() {
  return new (std::nothrow) FfmpegVideoWriter();
}

constexpr VideoModuleApi kApi{kVideoModuleAbi, &EncoderName, &CreateWriter};
}  // namespace

extern "C" __attribute__((visibility("default"))) const VideoModuleApi* brasquell_video_module(
    const VideoModuleHost* host) {
  if (!host || host->abi != kVideoModuleAbi) return nullptr;
  FfmpegVideoWriter::SetLogSink(host->log);
  return &kApi;
}
