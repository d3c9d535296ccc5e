/*
 * Drives the frame loop and passes app events on to the components. Run repeats Step until Quit
 * raises a flag; Step polls input, takes the world through its phases, then draws and closes the
 * frame. Polled events and the Send calls meet in HandleEvents, which derives the background state
 * from focus and minimising. Constructor and setters swap a missing backend for a null object, so
 * callers need no null checks.
 */
#include "platform/app/Application.h"

#include <time.h>

#include <chrono>
#include <thread>

#include "platform/io/Log.h"

namespace {
Application* gCurrent = nullptr;
bool gFirstFrameDone = false;

// CPU seconds of every thread of the process since it started.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
}  // namespace

Application::Application(Backends backends) : backends_(std::move(backends)), previous_(gCurrent) {
  if (!backends_.input) backends_.input = std::make_unique<NullInput>();
  if (!backends_.renderer) backends_.renderer = std::make_unique<NullRenderer>();
  if (!backends_.audio) backends_.audio = std::make_unique<NullAudioDevice>();
  gCurrent = this;
}

Application::~Application() {
  // Objects go first, while the backends they may call still exist.
  if (gCurrent == this) gCurrent = previous_;
}

Application& Application::current() {
  if (!gCurrent) {
    // The constructor makes the fallback current, so later calls take the last line; an
    // Application created afterwards hands back to it when destroyed.
    static Application fallback;
    return fallback;
  }
  return *gCurrent;
}

void Application::SetInputBackend(std::unique_ptr<InputBackend> b) {
  backends_.input = b ? std::move(b) : std::make_unique<NullInput>();
}
void Application::SetAudioDevice(std::unique_ptr<AudioDevice> d) {
  backends_.audio = d ? std::move(d) : std::make_unique<NullAudioDevice>();
}
void Application::SetRenderer(std::unique_ptr<Renderer> r) {
  backends_.renderer = r ? std::move(r) : std::make_unique<NullRenderer>();
}

void Application::Step(float realDt) {
  World::SetCurrent(&world_);
  // The backend edits a copy of the last frame's state, so whatever it leaves alone carries over.
  InputState state = input_.current();
  AppEvents events;
  backends_.input->Poll(state, events);
  input_.BeginFrame(state);
  // Comes before the world advances, so components hear a pause ahead of this frame's updates. A
  // quit event does not cut the frame short; Run tests the flag before the next one.
  HandleEvents(events);

  world_.BeginFrame(realDt);
  world_.RunFixedSteps();
  world_.RunUpdates();
  world_.RunScheduler();
  world_.RunLateUpdates();
  backends_.audio->Update(realDt);
  backends_.renderer->Render(world_);
  backends_.renderer->Present();
  if (onFrameRendered) onFrameRendered();
  world_.EndFrame();
  if (!gFirstFrameDone) {
    // The start-up benchmark waits for this line.
    gFirstFrameDone = true;
    Log::Debugf("Application: first frame done, {:.1f} ms of CPU since the process started",
                1000.0 * ProcessCpuSeconds());
  }
}

void Application::StepFrames(int frames, float realDt) {
  for (int i = 0; i < frames; ++i) Step(realDt);
}

bool Application::StepUntil(const std::function<bool()>& done, int maxFrames, float realDt) {
  for (int i = 0; i < maxFrames; ++i) {
    // Asked before each step and once more after the last, so a condition met by the final frame
    // still counts.
    if (done()) return true;
    Step(realDt);
  }
  return done();
}

int Application::Run(bool headless) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!quit_) {
    float dt = kHeadlessFrameTime;
    if (!headless) {
      auto now = clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    Step(dt);
    if (!headless && targetFps_ > 0) {
      // The deadline runs from the start of this frame, so its work is included: at 60 fps, 5 ms
      // of work leaves about 11.7 ms to sleep. A frame that overran does not sleep.
      auto frameEnd = last + std::chrono::duration_cast<clock::duration>(
                                 std::chrono::duration<double>(1.0 / targetFps_));
      std::this_thread::sleep_until(frameEnd);
    }
  }
  // quit_ stays set, so a second Run skips the loop; this flag keeps the components from hearing
  // the quit twice.
  if (!quitSent_) {
    quitSent_ = true;
    world_.Broadcast([](Component& c) { c.OnApplicationQuit(); });
  }
  return exitCode_;
}

void Application::Quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

void Application::SendFocus(bool focused) {
  AppEvents e;
  e.focusChanged = focused ? 1 : 0;
  HandleEvents(e);
}

void Application::SendMinimized(bool minimized) {
  AppEvents e;
  e.minimizedChanged = minimized ? 1 : 0;
  HandleEvents(e);
}

void Application::SendQuitEvent() {
  AppEvents e;
  e.quitRequested = true;
  HandleEvents(e);
}

void Application::HandleEvents(const AppEvents& events) {
  // A negative value means no change. onAppEvents below runs on each call, thus every frame, even
  // when nothing happened.
  if (events.focusChanged >= 0) {
    focused_ = events.focusChanged == 1;
    bool f = focused_;
    world_.Broadcast([f](Component& c) { c.OnApplicationFocus(f); });
  }
  if (events.minimizedChanged >= 0) minimized_ = events.minimizedChanged == 1;
  UpdateBackground();
  if (onAppEvents) onAppEvents(events);
  if (events.quitRequested) Quit(0);
}

void Application::UpdateBackground() {
  bool bg = inBackground();
  // Acts on changes only: losing focus and then being minimised gives one pause, and the return
  // waits until both are undone.
  if (bg == background_) return;
  background_ = bg;
  Log::Info(bg ? "Application: going to the background"
               : "Application: returning from the background");
  world_.Broadcast([bg](Component& c) { c.OnApplicationPause(bg); });
}
