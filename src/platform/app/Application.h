#pragma once
// The frame loop. One thread; each frame, in this order:
//   1. poll input (SDL events, or the script of a headless run) and app events
//   2. advance the clock: scaled time = frame time x timeScale, at most 0.1 s
//   3. physics steps of 0.02 s while the accumulated scaled time allows (capped):
//      every FixedUpdate, then the physics hooks (the Bullet world, its contacts)
//   4. Start of new components, then every Update, in creation order
//   5. delayed calls and routines that are due
//   6. every LateUpdate (the replay recorder closes its frame here)
//   7. sound bookkeeping, render and present (the null renderer draws nothing)
//   8. end of frame: destroyed objects go, a requested scene loads
// Tests and tools drive the same loop with Step(dt).
#include <functional>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

struct Backends {
  std::unique_ptr<InputBackend> input;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<AudioDevice> audio;
};

class Application {
 public:
  static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

  // Missing backends are replaced by the null ones.
  explicit Application(Backends backends = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application (a null one is made for tools that have none).
  static Application& current();

  World& world() { return world_; }
  InputSystem& input() { return input_; }
  InputBackend& inputBackend() { return *backends_.input; }
  AudioDevice& audio() { return *backends_.audio; }
  Renderer& renderer() { return *backends_.renderer; }
  void SetInputBackend(std::unique_ptr<InputBackend> b);
  void SetAudioDevice(std::unique_ptr<AudioDevice> d);
  void SetRenderer(std::unique_ptr<Renderer> r);

  // One frame with `realDt` seconds of real frame time.
  void Step(float realDt = kHeadlessFrameTime);
  void StepFrames(int frames, float realDt = kHeadlessFrameTime);
  // Steps until `done` holds or `maxFrames` ran; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames,
                 float realDt = kHeadlessFrameTime);

  // The game's loop: real frame times (or fixed ones when headless) until
  // Quit(); then every component hears OnApplicationQuit. Returns the exit code.
  int Run(bool headless = false);
  void Quit(int exitCode = 0);
  bool quitRequested() const { return quit_; }
  // Frames per second the real-time loop aims at; 0 runs unthrottled.
  void SetTargetFrameRate(int fps) { targetFps_ = fps; }
  int targetFrameRate() const { return targetFps_; }

  // Application events, as the window sends them (tests may send them too).
  void SendFocus(bool focused);
  void SendMinimized(bool minimized);
  void SendQuitEvent();
  bool inBackground() const { return !focused_ || minimized_; }

  // Called after each frame was drawn and presented (a screen video takes it here).
  std::function<void()> onFrameRendered;
  // Called for every app event after the components heard it.
  std::function<void(const AppEvents&)> onAppEvents;

 private:
  void HandleEvents(const AppEvents& events);
  void UpdateBackground();

  World world_;
  InputSystem input_;
  Backends backends_;
  Application* previous_ = nullptr;
  bool quit_ = false;
  bool quitSent_ = false;
  int exitCode_ = 0;
  int targetFps_ = 60;
  bool focused_ = true;
  bool minimized_ = false;
  bool background_ = false;
};
