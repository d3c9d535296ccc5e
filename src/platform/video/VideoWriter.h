#pragma once
// Writes pictures into a video file. The platform's encoder behind it is
// chosen at start-up (video/ffmpeg); code above only sees this interface.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct VideoSettings {
  std::string path;  // without extension: the writer adds the one of its container
  int width = 1280, height = 720;
  int fps = 60;
  int threads = 0;  // encoder threads; 0 lets the encoder choose
};

using VideoMetadata = std::vector<std::pair<std::string, std::string>>;

class VideoWriter {
 public:
  virtual ~VideoWriter() = default;
  // False, with the reason in `why`, when the file or the encoder cannot be opened.
  virtual bool Open(const VideoSettings& settings, std::string* why) = 0;
  // One picture of width x height RGBA pixels, top row first; `frame` counts in
  // 1/fps s from the start and only grows.
  virtual bool Write(const std::uint8_t* rgba, std::int64_t frame, std::string* why) = 0;
  // Flushes the encoder, writes the metadata into the container and closes the file.
  virtual bool Close(const VideoMetadata& metadata, std::string* why) = 0;
  // The file being written (with its extension), once opened.
  virtual const std::string& path() const = 0;
};

using VideoWriterPtr = std::unique_ptr<VideoWriter>;
