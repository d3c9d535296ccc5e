// Rendered frames offscreen (glFinish before the clock stops): the stadium
// alone, a match in play at each multisampling setting, a match in play at each
// graphics quality level (1280x720, and Medium at 1920x1080), and the writing
// of a match picture as PNG. Besides wall time each frame reports the CPU time
// of the whole process (the rasteriser's threads included) and of this thread.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <time.h>

#include "match/Game.h"
#include "match/MatchServices.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "scenes/MatchStart.h"
#include "scenes/Stadium.h"
#include "services/GameEngineQuality.h"

namespace {
std::unique_ptr<GlRenderer> MakeRenderer(benchmark::State& state, int msaa, int width = 1280,
                                         int height = 720) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.visible = false;
  o.width = width;
  o.height = height;
  o.msaaSamples = msaa;
  std::string why;
  auto r = GlRenderer::Create(o, &why);
  if (!r) state.SkipWithError(why.c_str());
  return r;
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
// CPU time of a clock (the process's or this thread's), in milliseconds.
double CpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Forwards to the GL renderer and keeps the main thread's time spent in it,
// so that the frame splits into game step, draw submission and the wait for
// the rasteriser.
class TimedRenderer : public Renderer {
 public:
  explicit TimedRenderer(std::unique_ptr<GlRenderer> gl) : gl_(std::move(gl)) {}
  void Render(World& world) override {
    auto t = Clock::now();
    gl_->Render(world);
    spent += Clock::now() - t;
  }
  void SetMultisampling(int samples) override { gl_->SetMultisampling(samples); }
  const char* name() const override { return "timed gl"; }
  GlRenderer& gl() { return *gl_; }
  Clock::duration spent{};

 private:
  std::unique_ptr<GlRenderer> gl_;
};

// Runs frames until the state stops, splitting the time per frame.
void Measure(benchmark::State& state, Application& app, TimedRenderer& timed) {
  Clock::duration finish{};
  timed.spent = {};
  double triangles = 0, draws = 0;
  GlRenderer& gl = timed.gl();
  const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  for (auto _ : state) {
    app.Step();
    auto t = Clock::now();
    glFinish();
    finish += Clock::now() - t;
    triangles += static_cast<double>(gl.triangles());
    draws += gl.drawCalls();
  }
  // Means over the measured frames: play moves in and out of view.
  const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
  const double mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0;
  double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["cpuMs"] = cpu / n;
  state.counters["mainCpuMs"] = mainCpu / n;
  state.counters["submitMs"] = Ms(timed.spent) / n;
  state.counters["finishMs"] = Ms(finish) / n;
  state.counters["triangles"] = triangles / n;
  state.counters["drawCalls"] = draws / n;
  state.counters["msaa"] = gl.multisampling();
  state.counters["smoothingPass"] = gl.smoothingPass() ? 1 : 0;
}

void BM_StadiumFrame(benchmark::State& state) {
  auto r = MakeRenderer(state, static_cast<int>(state.range(0)));
  if (!r) return;
  auto timed = std::make_unique<TimedRenderer>(std::move(r));
  TimedRenderer* t = timed.get();
  Backends b;
  b.renderer = std::move(timed);
  Application app(std::move(b));
  GameObject* loc = Stadium::BuildLocations(app.world());
  for (GameObject* st : loc->children()) st->SetActive(st->name() == "Stadium4");
  Stadium::BuildLight(app.world());
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().setPosition({20, 30, -100});
  cam->transform().LookAt({20, 0, 2});
  cam->AddComponent<Camera>()->fieldOfView = 10;
  app.Step();
  Measure(state, app, *t);
}
BENCHMARK(BM_StadiumFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A demonstration match brought into open play without drawing (quick), then
// drawn frame by frame: the frame step and the drawing.
class MatchInPlay {
 public:
  MatchInPlay(benchmark::State& state, int msaa, int width = 1280, int height = 720) {
    Paths::SetDataDirOverride(dir_);
    std::unique_ptr<GlRenderer> r = MakeRenderer(state, msaa, width, height);
    if (!r) return;
    gl_ = r.get();
    Game::ResetStatics();
    MatchServices::Reset();
    app_.emplace();
    MatchStart::Options mo;
    mo.demo = true;
    std::string why;
    Random::InitState(3);  // the teams are drawn too: the same match every run
    if (!MatchStart::PrepareProfile(*PlayerProfile::Instance(), mo, &why)) {
      state.SkipWithError(why.c_str());
      gl_ = nullptr;
      return;
    }
    Random::InitState(3);
    GameScene::Build(app_->world());
    app_->StepFrames(900);  // into open play
    auto timed = std::make_unique<TimedRenderer>(std::move(r));
    timed_ = timed.get();
    app_->SetRenderer(std::move(timed));
    gl_->SetMultisampling(msaa);
    app_->StepFrames(2);  // uploads
  }
  ~MatchInPlay() {
    app_.reset();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dir_);
  }
  Application& app() { return *app_; }
  GlRenderer* gl() const { return gl_; }
  TimedRenderer& timed() { return *timed_; }

 private:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "bq_bench_render";
  std::optional<Application> app_;
  GlRenderer* gl_ = nullptr;
  TimedRenderer* timed_ = nullptr;
};

void BM_MatchFrame(benchmark::State& state) {
  MatchInPlay match(state, static_cast<int>(state.range(0)));
  if (!match.gl()) return;
  Measure(state, match.app(), match.timed());
}
// A fixed count of frames: every run draws the same stretch of play, so runs
// (and builds) compare frame for frame.
constexpr int kPlayFrames = 240;
BENCHMARK(BM_MatchFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(kPlayFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with everything a quality level sets (Low 0, Medium 1, High 2), at
// a width of 1280 or 1920 (16:9).
void BM_MatchFrameQuality(benchmark::State& state) {
  const int width = static_cast<int>(state.range(1));
  MatchInPlay match(state, 0, width, width * 9 / 16);
  if (!match.gl()) return;
  GameEngineQuality::Instance()->SetQualityLevel(static_cast<int>(state.range(0)));
  match.app().StepFrames(2);
  Measure(state, match.app(), match.timed());
}
BENCHMARK(BM_MatchFrameQuality)
    ->Args({0, 1280})
    ->Args({1, 1280})
    ->Args({2, 1280})
    ->Args({1, 1920})
    ->Iterations(kPlayFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A 1280x720 match picture at Medium written as PNG, as a screenshot is.
void BM_ScreenshotPng(benchmark::State& state) {
  MatchInPlay match(state, 0);
  if (!match.gl()) return;
  GameEngineQuality::Instance()->SetQualityLevel(1);
  match.app().StepFrames(2);
  int w = 0, h = 0;
  std::vector<glm::u8vec4> px = match.gl()->ReadPixels(&w, &h);
  const std::string path = (std::filesystem::temp_directory_path() / "bq_bench_shot.png").string();
  const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state)
    if (!WritePng(path, w, h, px)) state.SkipWithError("the picture was not written");
  double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["cpuMs"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / n;
  std::error_code ec;
  state.counters["kB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1024.0;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
