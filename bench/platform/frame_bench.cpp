// One frame of the loop with 500 objects of three components each.
#include <benchmark/benchmark.h>

#include "platform/app/Application.h"

namespace {
struct Mover : Component {
  glm::vec3 v{0.01f, 0.0f, 0.02f};
  void Update() override { transform().setLocalPosition(transform().localPosition() + v * Time::deltaTime()); }
};
struct Physicsy : Component {
  float acc = 0;
  void FixedUpdate() override { acc += Time::fixedDeltaTime(); }
};
struct Late : Component {
  int frames = 0;
  void LateUpdate() override { ++frames; }
};

void BM_Frame500Objects(benchmark::State& state) {
  Application app;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("obj" + std::to_string(i));
    go->AddComponent<Mover>();
    go->AddComponent<Physicsy>();
    go->AddComponent<Late>();
  }
  // Stepped once before the timing starts, so that whatever the first frame does only once stays
  // out of the figures.
  app.Step();
  for (auto _ : state) app.Step();
  // One item is a whole frame, with its 500 objects and 1500 components, so items per second reads
  // as frames per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame500Objects);
}  // namespace

BENCHMARK_MAIN();
