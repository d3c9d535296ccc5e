// A running match: one frame (team AI, 22 figures, ball and physics), and a
// whole demonstration match at the 4-minute setting.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "match/Game.h"
#include "match/MatchServices.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/DemoMatch.h"
#include "scenes/GameScene.h"

namespace {
struct TempData {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "bq_bench_ai";
  TempData() { Paths::SetDataDirOverride(dir); }
  ~TempData() {
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dir);
  }
};

void BM_MatchFrame(benchmark::State& state) {
  TempData data;
  Game::ResetStatics();
  MatchServices::Reset();
  Application app;
  Random::InitState(3);
  PlayerProfile* pp = PlayerProfile::Instance();
  for (auto* g : pp->gameModeDefinitions)
    if (g->assetName == "GameModeQuickGame") pp->selectedGameModeDefinition = g;
  pp->selectedTeam1 = pp->teamDefinitions[0];
  pp->selectedTeam2 = pp->teamDefinitions[1];
  pp->players = 0;
  pp->playersTeam = {};
  pp->demo = true;
  pp->level = 1;
  pp->time = 3;  // 16 minutes: the match outlasts the measurement
  GameScene::Build(app.world());
  app.StepFrames(60 * 20);  // kick-off taken, play running
  Game* game = GameObject::Find("Game")->GetComponent<Game>();
  for (auto _ : state) {
    app.Step();
    if (game->endMatch != 0) state.SkipWithError("match ended during the measurement");
  }
  state.SetItemsProcessed(state.iterations());
}
// A fixed count: the 16-minute match lasts 57600 frames.
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(40000)->Repetitions(3);

void BM_DemoMatchFourMinutes(benchmark::State& state) {
  TempData data;
  uint64_t seed = 1;
  double gameSeconds = 0;
  for (auto _ : state) {
    DemoOptions o;
    o.seed = seed++;
    o.level = 1;
    auto r = DemoMatch::Run(o, nullptr);
    if (!r) state.SkipWithError("the match did not end");
    gameSeconds += r ? static_cast<double>(r->frames) / 60.0 : 0.0;
  }
  // Real-time seconds played per iteration; compare with the wall time.
  state.counters["played_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoMatchFourMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
