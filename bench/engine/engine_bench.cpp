// Start-up cost of the engine layer: reading the build settings, and the
// service lookup every caller makes (the hot path once a service exists).
#include <benchmark/benchmark.h>

#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDevice.h"
#include "engine/GameEngineTesting.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"

static void BM_LoadBuildSettings(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  const auto file = GameEngineBuildSettings::TemplatePath();
  for (auto _ : state) benchmark::DoNotOptimize(GameEngineBuildSettings::LoadFile(file, "Linux"));
}
BENCHMARK(BM_LoadBuildSettings);

static void BM_ServiceLookup(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Off);
  {
    Application app;
    GameEngineDevice::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(GameEngineDevice::Instance());
  }
  GameEngineTesting::ResetAll();
}
BENCHMARK(BM_ServiceLookup);

BENCHMARK_MAIN();
