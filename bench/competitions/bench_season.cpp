// Whole competitions through the competition logic on the in-memory store
// (the file is never written): the championship with random user results,
// and a 20-team double round-robin league.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>

#include "competitions/SeasonManager.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/util/Random.h"
#include "storage/GameEngineStorage.h"

namespace {
struct Bench {
  Bench() {
    // The process id keeps two runs at the same time from sharing a directory, which the
    // destructor of one would delete under the other.
    dir = std::filesystem::temp_directory_path() / ("bq_bench_season_" + std::to_string(getpid()));
    Paths::SetDataDirOverride(dir);
    Log::SetStderrLevel(LogLevel::Error);
    app = std::make_unique<Application>();
    manager = SeasonManager::Instance();
    manager->SetPersistHandler([] {});
    SeasonManager::SetNameCollation("C");
    // A fixed seed makes each Bench start from the same sequence of scores.
    Random::InitState(42);
  }
  ~Bench() {
    // Members are destroyed only after this body, so the application is ended here by hand, before
    // its data directory is removed.
    app.reset();
    std::filesystem::remove_all(dir);
  }

  std::vector<TeamDefinition*> Teams(int n, int first) {
    std::vector<TeamDefinition*> list;
    for (int i = 0; i < n; ++i) {
      // The reference and the pointers handed out stay valid because a deque does not move its
      // elements when it grows at the end; a vector would. They live as long as the Bench.
      TeamDefinition& t = teams.emplace_back();
      t.no = first + i;
      t.assetName = "BenchTeam" + std::to_string(t.no);
      t.nameTeam = "Team " + std::to_string(t.no);
      // Spreads the factors over 20 to 59: team 1 gets 37, team 2 gets 54, team 3 wraps round to
      // 31.
      t.winFactor = 20 + (t.no * 17) % 40;
      list.push_back(&t);
    }
    return list;
  }

  // Plays one competition to its end, a round per pass: the manager names the user's opponent, and
  // the random score goes back to it through simuRound. Only the reset is kept out of the measured
  // time.
  void Play(benchmark::State& state, const SeasonDefinition& s, TeamDefinition* user) {
    state.PauseTiming();
    manager->ResetSeason(s);
    state.ResumeTiming();
    while (!manager->isSeasonFinished(s)) {
      bool home = true;
      TeamDefinition* opponent = manager->getOpponent(s, user, home);
      const int g1 = Random::Range(0, 4), g2 = Random::Range(0, 4);
      // The winner must agree with the goals: 2:1 gives Team1, 1:1 gives NotSet.
      const GameTeam won = g1 > g2 ? GameTeam::Team1 : g1 < g2 ? GameTeam::Team2 : GameTeam::NotSet;
      manager->simuRound(s, user, opponent, won, g1, g2);
    }
  }

  std::filesystem::path dir;
  std::unique_ptr<Application> app;
  SeasonManager* manager = nullptr;
  std::deque<TeamDefinition> teams;
};

void BM_Championship(benchmark::State& state) {
  Bench b;
  SeasonDefinition s;
  s.assetName = "SeasonEM";
  s.teams = b.Teams(24, 1);
  s.rounds = 3;
  s.KoTeams = 16;
  s.KoBestof = 1;
  s.groupPhase = {true, 6, 4, s.teams};
  // Comes after the teams, rounds and group phase are filled in, since the definition is its only
  // input.
  SeasonManager::BuildRoundTable(s);
  int i = 0;
  // Another team is the user each time; after 24 competitions the first has its turn again.
  for (auto _ : state) b.Play(state, s, s.teams[i++ % 24]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Championship)->Unit(benchmark::kMicrosecond);

void BM_League20DoubleRoundRobin(benchmark::State& state) {
  Bench b;
  SeasonDefinition s;
  s.assetName = "BenchLeague";
  s.teams = b.Teams(20, 1);
  // Each of the 20 teams meets the 19 others twice: 2 * 19 = 38.
  s.rounds = 38;
  SeasonManager::BuildRoundTable(s);
  int i = 0;
  for (auto _ : state) b.Play(state, s, s.teams[i++ % 20]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_League20DoubleRoundRobin)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
