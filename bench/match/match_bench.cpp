// One physics step of a match scene: 22 running figures and the ball in
// flight, without ragdolls, with three figures knocked over and lying, and with
// three knocked over again each time they are up.
#include <benchmark/benchmark.h>

#include <array>

#include "match/Ball.h"
#include "match/FigureModel.h"
#include "match/Game.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Stick.h"
#include "match/TestPitch.h"
#include "platform/app/Application.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"

namespace {
constexpr float kStep = 0.02f;

struct MatchScene {
  Application app;
  PlayerProfile profile;
  TestPitch::Scene scene;
  std::array<Stick*, 22> sticks{};

  MatchScene() {
    Random::InitState(11);
    scene = TestPitch::Build(app.world());
    scene.game->settings = MatchSettings::Read(profile);
    GameObject* tmpl = FigureModel::BuildFigure("Strallik");
    // As the match does it: 21 copies of the template, then the roles.
    for (int a = 0; a < 22; ++a) {
      GameObject* o = a == 0 ? tmpl : GameObject::Instantiate(tmpl);
      sticks[a] = o->GetComponent<Stick>();
    }
    for (int a = 0; a < 22; ++a) {
      Stick* s = sticks[a];
      s->KI = a;
      s->team = a <= 10 ? Game::Team::Team1 : Game::Team::Team2;
      s->setRole(a % 11 == 0 ? Game::Role::Goal : Game::Role::Mid);
      s->pos3d = {Random::Range(-40.0f, 40.0f), 0, Random::Range(-20.0f, 20.0f)};
      s->doStand();
      scene.game->stick[a] = s;
    }
    app.StepFrames(5, kStep);
  }
  // Keeps everybody running and the ball flying.
  void Keep() {
    for (Stick* s : sticks)
      if (!s->isPhysics() && glm::length(s->runTo - s->pos3d) < 1.0f)
        s->runTo = {Random::Range(-40.0f, 40.0f), 0, Random::Range(-20.0f, 20.0f)};
    Ball* b = scene.ball;
    if (b->speed < 2.0f) {
      b->reset(Random::Range(-30.0f, 30.0f), 0.375f, Random::Range(-15.0f, 15.0f));
      b->passHigh(0, 0, 1.0f);
    }
  }
};

void BM_PhysicsStep22Figures(benchmark::State& state) {
  MatchScene m;
  const int ragdolls = static_cast<int>(state.range(0));
  // The orders below cost next to nothing; pausing the timer for them would cost more.
  for (auto _ : state) {
    m.Keep();
    for (int i = 0; i < ragdolls; ++i) {
      Stick* s = m.sticks[1 + i];
      if (!s->isPhysics()) s->doFaint();
      s->timer = 0.0f;  // keep it falling or lying, never standing up
    }
    m.app.Step(kStep);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep22Figures)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same with the three knocked over again and again as the match does it: they fall,
// lie, get up and fall once more, so their bodies are mostly awake.
void BM_PhysicsStep22FiguresFalling(benchmark::State& state) {
  MatchScene m;
  const int ragdolls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    m.Keep();
    for (int i = 0; i < ragdolls; ++i)
      if (Stick* s = m.sticks[1 + i]; !s->isPhysics() && !s->standup) s->doFaint();
    m.app.Step(kStep);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep22FiguresFalling)->Arg(3)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
