#pragma once
// Runs a VideoWriter on a thread of its own, so that the frame loop only
// copies a picture into a short queue. A full queue makes Push wait for the
// encoder: the video keeps every frame rather than dropping some.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoWriter.h"

class VideoEncoderThread {
 public:
  static constexpr std::size_t kQueueFrames = 6;

  // Takes an opened writer.
  explicit VideoEncoderThread(VideoWriterPtr writer);
  ~VideoEncoderThread();
  VideoEncoderThread(const VideoEncoderThread&) = delete;
  VideoEncoderThread& operator=(const VideoEncoderThread&) = delete;

  // Queues one picture (moved in); false once the encoder has failed.
  bool Push(std::vector<std::uint8_t>&& rgba, std::int64_t frame);
  // Encodes what is queued, closes the file; false (and why) when any step failed.
  bool Finish(const VideoMetadata& metadata, std::string* why);
  const std::string& path() const { return writer_->path(); }
  // Seconds the frame loop waited in Push for room in the queue.
  double waitedSeconds() const { return waited_; }

 private:
  struct Item {
    std::vector<std::uint8_t> rgba;
    std::int64_t frame = 0;
  };
  void Run();

  VideoWriterPtr writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  bool stop_ = false;
  bool failed_ = false;
  std::string error_;
  double waited_ = 0.0;
  std::thread thread_;
};
