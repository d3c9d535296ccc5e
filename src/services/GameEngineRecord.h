#pragma once
// The screen video: while recording, every drawn frame is taken from the
// screen and encoded on a thread of its own into a file of the data
// directory's "videos" folder. The platform hands in the picture source and
// the encoder (the desktop window and FFmpeg); without them, or without an
// encoder, recording is not supported and every operation does nothing.
//
//   GameEngineRecord* r = GameEngineRecord::Instance();
//   if (r->IsRecordingSupported()) r->StartRecording();
//   ...
//   r->StopRecording();
//   r->SetMetaData("scoreSelf", "2");  // still reaches the file
//   r->PlayLastRecording();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GameEngineEvent.h"
#include "engine/base/GameEngineSingleton.h"
#include "platform/video/VideoWriter.h"

class VideoEncoderThread;

class GameEngineRecord : public GameEngineSingleton<GameEngineRecord> {
 public:
  static constexpr int kFps = 60;

  // The last drawn frame: RGBA, top row first; false when there is none.
  using FrameSource = std::function<bool(std::vector<std::uint8_t>& rgba, int& width, int& height)>;
  static inline FrameSource frameSource;
  static inline std::function<VideoWriterPtr()> writerFactory;
  // Whether writerFactory's encoder exists on this machine (asked once).
  static inline std::function<bool()> encoderAvailable;
  // Shows a file with the desktop's player; false when it could not be started.
  static inline std::function<bool(const std::string& path)> opener;
  // Encoder threads (0: the encoder's choice).
  static inline int encoderThreads = 0;

  GameEngineRecord();
  ~GameEngineRecord() override;

  // The next video's file without its extension; empty: a new file in the
  // data directory's "videos" folder.
  std::string nextVideoPath;

  GameEngineEvent onRecordStarted;
  GameEngineEvent onRecordStopped;

  bool IsRecordingSupported();
  void StartRecording();
  void StopRecording();
  void PauseRecording();
  void ResumeRecording();
  bool IsRecording() const { return recording_; }
  bool IsPaused() const { return paused_; }
  // Opens the last video with the desktop's player and logs where it is.
  void PlayLastRecording();
  // The desktop has no sharing sheet: logs where the video is.
  void ShowSharingDialog();
  // Tags of the video being recorded or just stopped.
  void SetMetaData(const std::string& key, const std::string& value);

  // The finished file of the last recording; empty before there is one.
  const std::string& lastRecording();
  // Frames written into the last or current recording.
  std::int64_t framesWritten() const { return frames_; }
  // Takes the frame just drawn (the application calls it after each frame).
  void OnFrameRendered();
  static void FrameRendered();
  // xdg-open with the path as its one argument, no shell.
  static bool OpenWithDesktop(const std::string& path);
  static void ResetHooksForTests();

  void OnDestroy() override;

 private:
  // Closes the file of a stopped recording with the tags given so far.
  void Finish();
  bool recording_ = false;
  bool paused_ = false;
  bool finishing_ = false;
  int supported_ = -1;  // -1 not asked yet
  std::unique_ptr<VideoEncoderThread> encoder_;
  VideoMetadata metadata_;
  std::string pending_;  // the file of the recording being finished
  std::string last_;
  std::int64_t frames_ = 0;
  std::int64_t lastFrame_ = -1;
  double recordedSeconds_ = 0.0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> picture_;
};
