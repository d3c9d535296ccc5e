// One frame of the match controller's sequence (camera, restarts, goal and
// out detection, penalties, clock, the end of periods, the replay frame) in
// the real match scene: 22 standing figures, the ball rolling across the
// pitch, recording on. Physics and the figures' own steps are not counted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "match/Stick.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

namespace {
void BM_MatchFrameSequence(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "bq_bench_game";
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
    app.StepFrames(90);  // past the first second: replay frames are recorded
    Game* game = GameObject::Find("Game")->GetComponent<Game>();
    for (Stick* s : game->stick) s->pos3d = s->runTo;
    game->kickoff = 0;
    game->start = 1;
    float t = 0.0f;
    for (auto _ : state) {
      t += 1.0f / 60.0f;
      game->ball->transform().setPosition({30.0f * std::sin(t), 0.4f, 15.0f * std::cos(t)});
      game->hadBall = -1;
      game->FrameSequence();
      game->AfterFrame();
      benchmark::ClobberMemory();
    }
  }
  MatchServices::Reset();
  Paths::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MatchFrameSequence)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
