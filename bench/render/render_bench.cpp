// A rendered stadium frame at 1280x720 offscreen (glFinish before the clock stops).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "scenes/Stadium.h"

namespace {
void BM_StadiumFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.visible = false;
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
BENCHMARK(BM_StadiumFrame)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
