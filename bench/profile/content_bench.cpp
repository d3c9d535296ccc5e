// What the shipped content costs at start-up: reading the documents, and the check.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "profile/ContentCheck.h"
#include "profile/ContentLoader.h"

namespace {
const std::filesystem::path kShipped =
    std::filesystem::path(BRASQUELL_SOURCE_DIR) / "data" / "content";

void BM_LoadShippedContent(benchmark::State& state) {
  for (auto _ : state) {
    // A new list for each pass, because every load reports its own issues; making and freeing it
    // counts towards the time.
    std::vector<ContentIssue> issues;
    auto content = ContentLoader::Load(kShipped, issues);
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

void BM_CheckShippedContent(benchmark::State& state) {
  std::vector<ContentIssue> issues;
  auto content = ContentLoader::Load(kShipped, issues);
  for (auto _ : state) {
    // The list is shared with the load above, so without this it could grow from pass to pass.
    // Clearing keeps its capacity.
    issues.clear();
    benchmark::DoNotOptimize(ContentCheck::Check(*content, issues));
  }
}
BENCHMARK(BM_CheckShippedContent)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
