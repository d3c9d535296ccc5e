// The replay: opening the replay menu over a full (wrapped) recording, and
// saving a ten-second replay as a 1280x720 video, rendered offscreen frame by
// frame and encoded on the encoder's thread (argument: encoder threads, 0 for
// the encoder's own choice; and the multisampling). realTimeFactor = wall time / the replay's
// length. The two-core figure: run under `taskset -c 0,1`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "hud/Hud.h"
#include "hud/MenuRecord.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "match/Recorder.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/TtfRasterizer.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Random.h"
#include "platform/video/VideoLibrary.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "scenes/MatchStart.h"
#include "services/GameEngineRecord.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A demonstration played `seconds` into the match; the HUD's replay menu.
MenuRecord* PlayTo(Application& app, float seconds) {
  Random::InitState(5);
  MatchStart::Options mo;
  mo.demo = true;
  std::string why;
  if (!MatchStart::PrepareProfile(*PlayerProfile::Instance(), mo, &why)) return nullptr;
  GameScene::Build(app.world());
  app.StepFrames(static_cast<int>(seconds * 60.0f));
  GameObject* h = GameObject::Find("Hud");
  Hud* hud = h ? h->GetComponent<Hud>() : nullptr;
  return hud ? hud->menuRecord : nullptr;
}

struct DataDir {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "bq_bench_replay";
  DataDir() { Paths::SetDataDirOverride(dir); }
  ~DataDir() {
    MatchServices::Reset();
    Game::ResetStatics();
    GameEngineRecord::ResetHooksForTests();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dir);
  }
};

void BM_ReplayMenuOpen(benchmark::State& state) {
  DataDir data;
  Application app;
  MenuRecord* menu = PlayTo(app, 24.0f);
  if (!menu || !Game::recorder || !Game::recorder->wrapped) {
    state.SkipWithError("no wrapped recording to replay");
    return;
  }
  for (auto _ : state) {
    menu->ShowRecordMenu();
    app.Step();  // opens at the end of this frame: normalised, first frame shown
    state.PauseTiming();
    if (!Game::playbackModeActive) state.SkipWithError("the replay did not open");
    menu->OnCloseClicked();
    app.StepFrames(40);  // closed, and the recording has moved on
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplayMenuOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReplayVideo1280x720(benchmark::State& state) {
  if (VideoLibrary::EncoderName().empty()) {
    state.SkipWithError("no video encoder");
    return;
  }
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options ro;
  ro.visible = false;
  ro.vsync = false;
  ro.msaaSamples = static_cast<int>(state.range(1));
  std::string why;
  auto renderer = GlRenderer::Create(ro, &why);
  if (!renderer) {
    state.SkipWithError(why.c_str());
    return;
  }
  GlRenderer* gl = renderer.get();
  TextRasterizer::SetCurrent(TtfRasterizer::Create());
  DataDir data;
  Application app;
  MenuRecord* menu = PlayTo(app, 24.0f);
  if (!menu) {
    state.SkipWithError("no replay menu");
    return;
  }
  app.SetRenderer(std::move(renderer));
  GameEngineRecord::frameSource = [gl](std::vector<std::uint8_t>& rgba, int& w, int& h) {
    const auto px = gl->ReadPixels(&w, &h);
    rgba.resize(px.size() * 4);
    std::memcpy(rgba.data(), px.data(), rgba.size());
    return !px.empty();
  };
  GameEngineRecord::writerFactory = [] { return VideoLibrary::CreateWriter(); };
  GameEngineRecord::opener = [](const std::string&) { return true; };
  GameEngineRecord::encoderThreads = static_cast<int>(state.range(0));
  app.onFrameRendered = [] { GameEngineRecord::FrameRendered(); };
  menu->ShowRecordMenu();
  app.StepFrames(30);
  GameEngineRecord* rec = GameEngineRecord::Instance();
  double seconds = 0.0, videoSeconds = 0.0;
  for (auto _ : state) {
    menu->PlaybackSeek(0.0f);
    const auto t0 = Clock::now();
    menu->Record();
    int frames = 0;
    while (rec->IsRecording() && frames < 1200) {
      app.Step();
      ++frames;
    }
    const std::string& path = rec->lastRecording();  // the encoder drained, the file closed
    seconds += Seconds(Clock::now() - t0);
    videoSeconds += double(rec->framesWritten()) / GameEngineRecord::kFps;
    if (path.empty()) state.SkipWithError("no video written");
    std::filesystem::remove(path);
  }
  state.counters["videoSeconds"] = videoSeconds / double(state.iterations());
  state.counters["realTimeFactor"] = seconds / std::max(1e-9, videoSeconds);
  app.onFrameRendered = nullptr;
}
// Arguments: encoder threads, multisampling samples (4: the game's default).
BENCHMARK(BM_ReplayVideo1280x720)
    ->Args({0, 4})
    ->Args({2, 4})
    ->Args({0, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
