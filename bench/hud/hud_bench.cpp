// The overlay's share of a match frame on the main thread: its update (the
// texts from the match) and the layout and batching of the whole UI, with
// the clock and the score changing every frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "hud/Hud.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiBatcher.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_HudFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "bq_bench_hud";
  Paths::SetDataDirOverride(dir);
  Random::InitState(3);
  {
    Application app;
    PlayerProfile* pp = PlayerProfile::Instance();
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == "GameModeQuickGame") pp->selectedGameModeDefinition = g;
    pp->players = 1;
    pp->playersTeam[0] = GameTeam::Team1;
    GameScene::Build(app.world());
    app.StepFrames(90);
    Game* game = GameObject::Find("Game")->GetComponent<Game>();
    auto* hud = dynamic_cast<Hud*>(game->hud);
    if (!hud || !hud->overlay) {
      state.SkipWithError("no overlay");
      return;
    }
    hud->ShowPenaltyScore(true);  // the fullest overlay: the shoot-out panel too
    Clock::duration update{}, batch{};
    UiDrawList list;
    long long n = 0;
    for (auto _ : state) {
      Game::time += 61.0f;  // a new second on the clock each frame
      game->stat_score[1 + n % 2] = static_cast<int32_t>(n % 10);
      auto t0 = Clock::now();
      hud->Update();
      auto t1 = Clock::now();
      UiBatcher::Build(list);
      batch += Clock::now() - t1;
      update += t1 - t0;
      ++n;
    }
    const double k = static_cast<double>(std::max<long long>(1, n));
    state.counters["hudUpdateMs"] = Ms(update) / k;
    state.counters["uiLayoutBatchMs"] = Ms(batch) / k;
    state.counters["quads"] = list.quads;
  }
  MatchServices::Reset();
  Paths::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
}  // namespace

BENCHMARK_MAIN();
