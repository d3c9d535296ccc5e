#pragma once
// The video writer on FFmpeg's libraries: H.264 (libx264) in MP4 where the
// encoder is there, else VP9 in WebM. The metadata go into the container's
// tags ("gamename", ... in MP4's user data). Built into the module
// brasquell-video, which the game loads through VideoLibrary.
#include <memory>
#include <string>

#include "platform/video/VideoWriter.h"

class FfmpegVideoWriter : public VideoWriter {
 public:
  // The encoder this build would use ("libx264", "libvpx-vp9"), or empty
  // where none is there: then nothing can be recorded.
  static std::string EncoderName();
  // Where failures are logged: the game's log, given when the module is loaded.
  using LogSink = void (*)(int level, const char* line);
  static void SetLogSink(LogSink sink);

  FfmpegVideoWriter();
  ~FfmpegVideoWriter() override;
  bool Open(const VideoSettings& settings, std::string* why) override;
  bool Write(const std::uint8_t* rgba, std::int64_t frame, std::string* why) override;
  bool Close(const VideoMetadata& metadata, std::string* why) override;
  const std::string& path() const override { return path_; }

 private:
  struct Impl;
  bool Drain(bool flushing, std::string* why);
  std::unique_ptr<Impl> impl_;
  std::string path_;
};
