/*
 * Encodes pictures on a worker thread fed through a bounded queue. Push and Run share the queue
 * and the flags under one mutex, and one condition variable signals both new work and freed room.
 * Finish sets stop_, joins the worker once the queue is drained, and only then closes the writer,
 * so Write and Close never overlap.
 */
#include "platform/video/VideoEncoderThread.h"

#include <chrono>

VideoEncoderThread::VideoEncoderThread(VideoWriterPtr writer) : writer_(std::move(writer)) {
  thread_ = std::thread([this] { Run(); });
}

VideoEncoderThread::~VideoEncoderThread() {
  // Destroying a thread that is still joinable would terminate the process.
  if (thread_.joinable()) Finish({}, nullptr);
}

bool VideoEncoderThread::Push(std::vector<std::uint8_t>&& rgba, std::int64_t frame) {
  std::unique_lock lock(mutex_);
  if (failed_ || stop_) return false;
  if (queue_.size() >= kQueueFrames) {
    const auto start = std::chrono::steady_clock::now();
    changed_.wait(lock, [this] { return queue_.size() < kQueueFrames || failed_; });
    waited_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed_) return false;
  }
  queue_.push_back({std::move(rgba), frame});
  changed_.notify_all();
  return true;
}

void VideoEncoderThread::Run() {
  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queue_.empty() || stop_; });
      if (queue_.empty()) return;  // stopped and drained
      // The emptied item keeps its place in the queue until Write returns, so the limit of 6
      // includes the picture being encoded: at most 5 others wait.
      item = std::move(queue_.front());
    }
    std::string why;
    const bool ok = writer_->Write(item.rgba.data(), item.frame, &why);
    std::lock_guard lock(mutex_);
    queue_.pop_front();
    if (!ok) {
      failed_ = true;
      error_ = why;
      queue_.clear();
    }
    changed_.notify_all();
    if (failed_) return;
  }
}

bool VideoEncoderThread::Finish(const VideoMetadata& metadata, std::string* why) {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::string closeWhy;
  const bool closed = writer_->Close(metadata, &closeWhy);
  if (failed_) {
    if (why) *why = error_;
    return false;
  }
  if (!closed && why) *why = closeWhy;
  return closed;
}
