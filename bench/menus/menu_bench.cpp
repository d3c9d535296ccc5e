// Menus from their layout documents: building the demo menu (about 120
// elements), and a headless frame with it open (focus, key handlers, pager,
// layout groups; no drawing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "menus/GameEngineMenu.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "menus/MenuPreview.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

static void BM_BuildMenuDemo(benchmark::State& state) {
  Screen::Set(1280, 720, 96, false);
  Application app;
  MenuLayouts::Prepare();
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<RectTransform>()->Fill();
  for (auto _ : state) {
    GameEngineMenu* menu = MenuLayouts::BuildMenu("MenuDemo", root);
    if (!menu) {
      state.SkipWithError("MenuDemo does not build");
      break;
    }
    state.PauseTiming();
    GameObject::Destroy(menu->gameObject());
    app.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildMenuDemo)->Unit(benchmark::kMillisecond);

static void BM_MenuDemoFrame(benchmark::State& state) {
  // The services keep their store away from the user's.
  Paths::SetDataDirOverride(std::filesystem::temp_directory_path() / "bq_bench_menus");
  Screen::Set(1280, 720, 96, false);
  Application app;
  std::string why;
  if (!MenuPreview::Open("MenuDemo", &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  app.StepUntil(&MenuPreview::Opened, 600);
  GameObject* root = GameObject::Find(MenuManager::kObjectName);
  for (auto _ : state) {
    app.Step();
    UI::ApplyLayout(root);
  }
  Paths::ClearDataDirOverride();
}
BENCHMARK(BM_MenuDemoFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
