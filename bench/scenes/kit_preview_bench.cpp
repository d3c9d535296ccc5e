// Rendered frames of the menu scene at 1280x720 offscreen (glFinish before the
// clock stops): as it opens, and with both kit pictures animating on screen;
// and the two pictures alone.
// The game-settings menu is opened when the scene has one; otherwise the two
// pictures are framed over the scene's menus, as that menu shows them. Besides
// wall time each frame reports the CPU time of the whole process (the
// rasteriser's threads included) and of this thread.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <time.h>

#include "engine/GameEngine.h"
#include "menus/GameEngineMenu.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/KitPreview.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "scenes/KitPreviewScene.h"
#include "scenes/KitPreviewShowcase.h"

namespace {
double CpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

TeamDefinition* TeamNamed(PlayerProfile& pp, const char* name) {
  for (TeamDefinition* t : pp.teamDefinitions)
    if (t->nameTeam == name) return t;
  return nullptr;
}

// The menu scene as the game builds it, drawn by the GL renderer at 1280x720.
class MenuScene {
 public:
  // Without `withMenus` the world stays empty (the services and content are there).
  explicit MenuScene(benchmark::State& state, bool withMenus = true) {
    Paths::SetDataDirOverride(dir_);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlRenderer::Options o;
    o.visible = false;
    o.width = 1280;
    o.height = 720;
    o.msaaSamples = 0;
    std::string why;
    auto r = GlRenderer::Create(o, &why);
    if (!r) {
      state.SkipWithError(why.c_str());
      return;
    }
    gl_ = r.get();
    Backends b;
    b.renderer = std::move(r);
    app_.emplace(std::move(b));
    Screen::Set(1280, 720, 96, false);
    GameServices::RegisterAll();
    GameEngine::Instance();
    AppScenes::RegisterAll();
    if (!PlayerProfile::Instance()->contentLoaded() ||
        (withMenus && !SceneManager::LoadScene(AppScenes::kMenu))) {
      state.SkipWithError("the menu scene does not load");
      gl_ = nullptr;
      return;
    }
    app_->StepFrames(120);  // the main menu opened, uploads done
  }
  ~MenuScene() {
    app_.reset();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dir_);
  }
  Application& app() { return *app_; }
  GlRenderer* gl() const { return gl_; }

 private:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "bq_bench_kit_preview";
  std::optional<Application> app_;
  GlRenderer* gl_ = nullptr;
};

void Measure(benchmark::State& state, Application& app) {
  const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  for (auto _ : state) {
    app.Step();
    glFinish();
  }
  double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["cpuMs"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / n;
  state.counters["mainCpuMs"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0) / n;
}

// A fixed count of frames, so that runs compare frame for frame.
constexpr int kFrames = 300;

void BM_MenuSceneFrame(benchmark::State& state) {
  MenuScene menu(state);
  if (!menu.gl()) return;
  Measure(state, menu.app());
}
BENCHMARK(BM_MenuSceneFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuSceneWithKitPreviews(benchmark::State& state) {
  MenuScene menu(state);
  if (!menu.gl()) return;
  PlayerProfile& pp = *PlayerProfile::Instance();
  pp.selectedTeam1 = TeamNamed(pp, "Spain");
  pp.selectedTeam2 = TeamNamed(pp, "United States Women");
  GameObject* settings = GameObject::Find("MenuGameSettings");
  auto* settingsMenu = settings ? settings->GetComponent<GameEngineMenu>() : nullptr;
  GameEngineMenuManager* manager = GameEngineMenuManager::globalMenuManager();
  if (settingsMenu && manager) {
    manager->ShowMenu(settingsMenu, false, 0.0f);
    state.SetLabel("MenuGameSettings");
  } else {
    KitPreviewShowcase::Build("Spain", 0, "United States Women", 1);
    state.SetLabel("kit pictures over the main menu");
  }
  KitPreviewRenderer* r = KitPreview::Renderer();
  if (auto* scene = dynamic_cast<KitPreviewScene*>(r))
    scene->redrawInterval = static_cast<int>(state.range(0));
  menu.app().StepFrames(60);
  if (!r || !r->Picture(0) || !r->Picture(1)) {
    state.SkipWithError("the kit pictures are not shown");
    return;
  }
  Measure(state, menu.app());
}
// The argument: frames between two drawings of one picture (1 every frame, 2 in turns).
BENCHMARK(BM_MenuSceneWithKitPreviews)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// A black screen with nothing on it, to set the pictures' cost against.
void BM_EmptyScreen(benchmark::State& state) {
  MenuScene menu(state, false);
  if (!menu.gl()) return;
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  menu.app().StepFrames(60);
  Measure(state, menu.app());
}
BENCHMARK(BM_EmptyScreen)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two pictures alone on a black screen: what the previews cost by themselves.
void BM_KitPreviewsAlone(benchmark::State& state) {
  MenuScene menu(state, false);
  if (!menu.gl()) return;
  auto* r = dynamic_cast<KitPreviewScene*>(
      KitPreviewShowcase::Build("Spain", 0, "United States Women", 1));
  if (r) r->redrawInterval = static_cast<int>(state.range(0));
  menu.app().StepFrames(60);
  Measure(state, menu.app());
}
BENCHMARK(BM_KitPreviewsAlone)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same pictures drawn but not framed on screen: their drawing without the upload.
void BM_KitPicturesUnframed(benchmark::State& state) {
  MenuScene menu(state, false);
  if (!menu.gl()) return;
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  auto* p = GameObject::Create("KitPreview")->AddComponent<KitPreviewScene>();
  p->Show(0, "Spain", 0);
  p->Show(1, "United States Women", 1);
  menu.app().StepFrames(60);
  Measure(state, menu.app());
}
BENCHMARK(BM_KitPicturesUnframed)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
