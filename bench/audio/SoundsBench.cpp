// How long the game's sounds take to make: all of them happen at start-up.
#include <benchmark/benchmark.h>

#include "services/GameSounds.h"

static void BM_MakeClip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(GameSounds::Make(name));
}

static void BM_MakeAll(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& e : GameSounds::Entries()) benchmark::DoNotOptimize(GameSounds::Make(e.name));
}
BENCHMARK(BM_MakeAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs during static initialisation, so each sound has its own benchmark registered before main
// starts the run. The name given after the function is passed on to BM_MakeClip as its second
// argument.
static const int registered = [] {
  for (const auto& e : GameSounds::Entries())
    benchmark::RegisterBenchmark((std::string("BM_MakeClip/") + e.name).c_str(), BM_MakeClip,
                                 e.name)
        ->Unit(benchmark::kMillisecond);
  // The value only gives the static something to be initialised with.
  return 0;
}();

BENCHMARK_MAIN();
