/*
 * Turns rendered frames into a video file: each picture is numbered by the recorded time and
 * pushed to an encoder thread that is created with the first usable picture. Stopping only marks
 * the video as finishing; Finish closes it later, on the next rendered frame, when a new recording
 * starts, when the last recording is asked for, or on destruction. The flags recording_, paused_
 * and finishing_ steer this, and metadata_ is handed over only in Finish.
 */
#include "services/GameEngineRecord.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/GameEngineDevice.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/time/Time.h"
#include "platform/video/VideoEncoderThread.h"

extern char** environ;

namespace {
// Returns a path without an extension, which is why both .mp4 and .webm are checked. A second
// video in the same second ends in -2, a third in -3.
std::string NewVideoPath() {
  std::error_code ec;
  const std::filesystem::path dir = Paths::DataDir() / "videos";
  std::filesystem::create_directories(dir, ec);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char name[64];
  std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S", &tm);
  std::filesystem::path p = dir / name;
  // Two videos in one second keep both.
  for (int i = 2; std::filesystem::exists(p.string() + ".mp4", ec) ||
                  std::filesystem::exists(p.string() + ".webm", ec);
       ++i)
    p = dir / (std::string(name) + "-" + std::to_string(i));
  return p.string();
}
}  // namespace

GameEngineRecord::GameEngineRecord() = default;
GameEngineRecord::~GameEngineRecord() = default;

// The two hooks are tested on each call, before the cached answer, so asking too early does not
// fix a "no" for good. A negative supported_ means the device and encoder have not been asked yet.
bool GameEngineRecord::IsRecordingSupported() {
  if (!frameSource || !writerFactory) return false;
  if (supported_ < 0) {
    // Not on a television; nor without an encoder.
    GameEngineDevice* device = GameEngineDevice::Instance();
    const bool tv = device && device->IsAndroidTV();
    supported_ = (!tv && (!encoderAvailable || encoderAvailable())) ? 1 : 0;
  }
  return supported_ == 1;
}

void GameEngineRecord::StartRecording() {
  if (!IsRecordingSupported() || recording_) return;
  // Must come before the resets below: an earlier video still waiting to be closed needs its own
  // metadata_ and encoder.
  Finish();
  recording_ = true;
  paused_ = false;
  metadata_.clear();
  frames_ = 0;
  // With -1 the first picture becomes frame 0, and no time is added until one has been accepted.
  lastFrame_ = -1;
  recordedSeconds_ = 0.0;
  width_ = height_ = 0;
  Log::Info("GameEngineRecord: recording started");
  onRecordStarted.Raise();
}

void GameEngineRecord::OnFrameRendered() {
  // Closing waits for a later frame, so metadata set just after the stop, for example by an
  // onRecordStopped listener, still reaches the file.
  if (finishing_ && !recording_) Finish();
  // Leaves before the clock advances, so a pause makes no gap in the video.
  if (!recording_ || paused_) return;
  // The loop's real frame time decides which frame of the video a picture is,
  // so the video plays at the speed it was watched, whatever the display's rate.
  if (lastFrame_ >= 0) recordedSeconds_ += std::clamp(double(Time::unscaledDeltaTime()), 0.0, 0.1);
  int w = 0, h = 0;
  if (!frameSource(picture_, w, h) || w < 16 || h < 16) return;
  // The size is known only from the first picture and then stays fixed for the whole video. A 1281
  // by 721 window gives 1280 by 720.
  if (!encoder_) {
    // 4:2:0 video has even sides: an odd last row or column is left out.
    width_ = w & ~1;
    height_ = h & ~1;
    VideoSettings s;
    s.path = nextVideoPath.empty() ? NewVideoPath() : nextVideoPath;
    nextVideoPath.clear();
    s.width = width_;
    s.height = height_;
    s.fps = kFps;
    s.threads = encoderThreads;
    VideoWriterPtr writer = writerFactory();
    std::string why;
    if (!writer || !writer->Open(s, &why)) {
      Log::Warning("GameEngineRecord: cannot record: " + (why.empty() ? "no encoder" : why));
      // There is no encoder to finish here, so the flag is cleared directly; the event still goes
      // out to match onRecordStarted.
      recording_ = false;
      onRecordStopped.Raise();
      return;
    }
    encoder_ = std::make_unique<VideoEncoderThread>(std::move(writer));
  }
  // Half a second of recorded time lands on frame kFps / 2, rounded. Since one step adds at most
  // 0.1 s, a two-second stall moves the video on by only 0.1 s.
  const std::int64_t frame = std::llround(recordedSeconds_ * kFps);
  // A display faster than the video: this picture falls into the last frame.
  if (frame <= lastFrame_) return;
  std::vector<std::uint8_t> rgba;
  if (w == width_ && h == height_) {
    // At the exact size the buffer is handed over without a copy; clear() then gives the
    // moved-from vector a known state before it is reused.
    rgba = std::move(picture_);
    picture_.clear();
  } else if (w >= width_ && h >= height_) {
    // The window grew or has an odd side: the first width_ by height_ pixels are kept. Rows are
    // copied one by one because the source stride is w * 4 and the target stride width_ * 4.
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
      std::copy_n(picture_.data() + static_cast<std::size_t>(y) * w * 4,
                  static_cast<std::size_t>(width_) * 4,
                  rgba.data() + static_cast<std::size_t>(y) * width_ * 4);
  } else {
    return;  // the window shrank while recording: those frames are left out
  }
  if (!encoder_->Push(std::move(rgba), frame)) {
    Log::Warning("GameEngineRecord: the encoder stopped; the recording ends");
    StopRecording();
    return;
  }
  // Advanced only after the encoder took the picture, so frame numbers pushed are strictly
  // increasing.
  lastFrame_ = frame;
  ++frames_;
}

void GameEngineRecord::FrameRendered() {
  if (Instantiated())
    if (GameEngineRecord* r = Instance()) r->OnFrameRendered();
}

void GameEngineRecord::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  paused_ = false;
  // A recording stopped before its first picture has no encoder, so there is nothing to finish and
  // last_ keeps the earlier video.
  finishing_ = encoder_ != nullptr;
  if (encoder_) pending_ = encoder_->path();
  Log::Info("GameEngineRecord: recording stopped, " + std::to_string(frames_) + " frames");
  onRecordStopped.Raise();
}

void GameEngineRecord::Finish() {
  if (!finishing_) return;
  finishing_ = false;
  std::string why;
  const bool ok = encoder_ && encoder_->Finish(metadata_, &why);
  if (encoder_ && encoder_->waitedSeconds() > 0.0)
    Log::Debugf("GameEngineRecord: the frame loop waited {:.1f} ms for the encoder",
                encoder_->waitedSeconds() * 1000.0);
  // Released on failure too, because the next recording opens its writer only when encoder_ is
  // null. A failed video leaves last_ unchanged.
  encoder_.reset();
  if (ok) {
    last_ = pending_;
    Log::Info("GameEngineRecord: video saved in " + last_);
  } else {
    Log::Warning("GameEngineRecord: the video " + pending_ + " could not be finished: " + why);
  }
  pending_.clear();
}

void GameEngineRecord::PauseRecording() {
  if (recording_) paused_ = true;
}

void GameEngineRecord::ResumeRecording() {
  if (!recording_ || !paused_) return;
  paused_ = false;
}

void GameEngineRecord::SetMetaData(const std::string& key, const std::string& value) {
  if (!IsRecordingSupported()) return;
  // A repeated key replaces its value in place, so keys stay unique and in the order they were
  // first set.
  for (auto& [k, v] : metadata_)
    if (k == key) {
      v = value;
      return;
    }
  metadata_.emplace_back(key, value);
}

const std::string& GameEngineRecord::lastRecording() {
  // Closes a stopped video first, so the path returned is that of a finished file. During a
  // running recording nothing is finishing, and the earlier video is returned.
  Finish();
  return last_;
}

void GameEngineRecord::PlayLastRecording() {
  if (!IsRecordingSupported()) return;
  const std::string& path = lastRecording();
  if (path.empty()) {
    Log::Warning("GameEngineRecord: no video recorded yet");
    return;
  }
  Log::Info("GameEngineRecord: the video is " + path);
  const auto& open = opener ? opener : OpenWithDesktop;
  if (!open(path)) Log::Warning("GameEngineRecord: no player could be started for " + path);
}

void GameEngineRecord::ShowSharingDialog() {
  if (!IsRecordingSupported()) return;
  const std::string& path = lastRecording();
  Log::Info("GameEngineRecord: share the video from " + (path.empty() ? "(none yet)" : path));
}

bool GameEngineRecord::OpenWithDesktop(const std::string& path) {
  // No shell: the path is one argument whatever it holds.
  char program[] = "xdg-open";
  // argv needs writable, null-terminated strings, hence the copy.
  std::vector<char> arg(path.begin(), path.end());
  arg.push_back('\0');
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  // Success means only that the program was started; its exit status is not looked at.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the file over and returns; its exit is collected later.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

void GameEngineRecord::ResetHooksForTests() {
  frameSource = nullptr;
  writerFactory = nullptr;
  encoderAvailable = nullptr;
  opener = nullptr;
  encoderThreads = 0;
  ResetForTests();
}

void GameEngineRecord::OnDestroy() {
  // StopRecording has to come first: it sets finishing_, without which Finish returns at once and
  // the running video would not be closed.
  if (recording_) StopRecording();
  Finish();
  GameEngineSingleton::OnDestroy();
}
