// A rendered stadium frame at 1280x720 offscreen (glFinish before the clock stops).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "scenes/MatchStart.h"
#include "scenes/Stadium.h"

namespace {
void BM_StadiumFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.visible = false;
  o.msaaSamples = static_cast<int>(state.range(0));
  std::string why;
  auto r = GlRenderer::Create(o, &why);
  if (!r) {
    state.SkipWithError(why.c_str());
    return;
  }
  GlRenderer* gl = r.get();
  Backends b;
  b.renderer = std::move(r);
  Application app(std::move(b));
  GameObject* loc = Stadium::BuildLocations(app.world());
  for (GameObject* st : loc->children()) st->SetActive(st->name() == "Stadium4");
  Stadium::BuildLight(app.world());
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().setPosition({20, 30, -100});
  cam->transform().LookAt({20, 0, 2});
  cam->AddComponent<Camera>()->fieldOfView = 10;
  app.Step();
  for (auto _ : state) {
    app.Step();
    glFinish();
  }
  state.counters["triangles"] = static_cast<double>(gl->triangles());
  state.counters["drawCalls"] = gl->drawCalls();
}
BENCHMARK(BM_StadiumFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// A demonstration match in play, drawn at 1280x720: the frame step and the drawing.
void BM_MatchFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto dir = std::filesystem::temp_directory_path() / "bq_bench_render";
  Paths::SetDataDirOverride(dir);
  GlRenderer::Options o;
  o.visible = false;
  o.msaaSamples = static_cast<int>(state.range(0));
  std::string why;
  auto r = GlRenderer::Create(o, &why);
  if (!r) {
    state.SkipWithError(why.c_str());
    return;
  }
  {
    Backends b;
    b.renderer = std::move(r);
    Application app(std::move(b));
    MatchStart::Options mo;
    mo.demo = true;
    if (!MatchStart::PrepareProfile(*PlayerProfile::Instance(), mo, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    GameScene::Build(app.world());
    app.StepFrames(900);  // into open play
    for (auto _ : state) {
      app.Step();
      glFinish();
    }
  }
  Paths::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MatchFrame)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
