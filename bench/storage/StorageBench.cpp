// Saving and loading a store of 500 entries, as the game does on every save.
// Targets (medians on the build machine): save, meaning build the document,
// encipher it and replace the file with fsync, at most 5 ms; load, meaning
// read, decipher and parse, at most 2 ms.
//   build/bench/storage/bench_storage --benchmark_repetitions=15
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/io/Log.h"
#include "storage/GameEngineCrypt.h"
#include "storage/GameEngineStorage.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"
#include "storage/StorageSettings.h"

namespace {

// 500 entries shaped like the game's: options, selections, competition
// progress in nested tables, dates of downloads.
GameEnginePropertyList Store() {
  GameEnginePropertyList t;
  int n = 0;
  for (; n < 150; ++n) t.setInt("Option" + std::to_string(n), n * 7);
  for (; n < 250; ++n)
    t.setString("Selection" + std::to_string(n) + "_LeftTeam", "Team " + std::to_string(n));
  for (; n < 300; ++n) t.setBool("Flag" + std::to_string(n), n % 2 == 0);
  for (; n < 350; ++n) t.setFloat("Volume" + std::to_string(n), n / 7.0f);
  for (; n < 380; ++n)
    t.setDate("Date" + std::to_string(n), DateTime::FromUnixSeconds(1'700'000'000 + n));
  for (; n < 500; n += 10) {
    GameEnginePropertyList season;
    for (int k = 0; k < 9; ++k) season.setInt("Round" + std::to_string(k), k);
    t.setValue("SeasonRunning." + std::to_string(n), season);
  }
  return t;
}

std::filesystem::path BenchFile() {
  auto dir = std::filesystem::temp_directory_path() / "bq_bench_storage";
  std::filesystem::create_directories(dir);
  return dir / "gameData.plist";
}

void BM_Save(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  const GameEnginePropertyList t = Store();
  const auto file = BenchFile();
  const std::string key = StorageSettings::StorageKeyText();
  for (auto _ : state) {
    if (!t.SaveToFile(file, key)) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  const auto file = BenchFile();
  const std::string key = StorageSettings::StorageKeyText();
  Store().SaveToFile(file, key);
  for (auto _ : state) {
    GameEnginePropertyList t;
    Log::SetStderrLevel(LogLevel::Off);  // the size line of every load
    if (!t.LoadFromFile(file, key) || t.size() != 392) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The parts, to see where the time goes.
void BM_WriteDocument(benchmark::State& state) {
  const GameEnginePropertyList t = Store();
  for (auto _ : state) benchmark::DoNotOptimize(PropertyListWriter::Write(t));
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMicrosecond);

void BM_ParseDocument(benchmark::State& state) {
  const std::string doc = *PropertyListWriter::Write(Store());
  for (auto _ : state) benchmark::DoNotOptimize(PropertyListReader::Parse(doc));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMicrosecond);

void BM_Encipher(benchmark::State& state) {
  const std::string doc = *PropertyListWriter::Write(Store());
  const std::string key = StorageSettings::StorageKeyText();
  for (auto _ : state) benchmark::DoNotOptimize(GameEngineCrypt::encrypt(doc, key));
}
BENCHMARK(BM_Encipher)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
