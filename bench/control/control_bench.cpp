// The input side of one match frame: four users' joypads read from
// controllers and the keyboard through the named actions.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "control/GameEngineInput.h"
#include "control/JoypadInput.h"
#include "match/Joypad.h"
#include "match/MatchSettings.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/scene/GameObject.h"
#include "profile/PlayerProfile.h"

static void BM_FourJoypadsFromDevices(benchmark::State& st) {
  const auto dir = std::filesystem::temp_directory_path() / "bq_bench_control";
  Paths::SetDataDirOverride(dir);
  {
    // The Application takes ownership through the unique_ptr below. This raw pointer is kept for
    // feeding readings and is valid only while app lives.
    auto* input = new ScriptedInput();
    Application app(Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    int pads[4];
    for (int& p : pads) p = input->ConnectController();
    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<Joypad>();
    auto* driver = hud->AddComponent<JoypadInput>();
    PlayerProfile* pp = PlayerProfile::Instance();
    pp->players = 4;
    // Read after players is set to 4. The joypad is given only a pointer to this local, so it must
    // outlive the UpdateJoypads calls.
    const MatchSettings settings = MatchSettings::Read(*pp);
    driver->joypad->settings = &settings;
    GameEngineInput* in = GameEngineInput::Instance();
    in->SetUsers(4);
    app.Step();
    int frame = 0;
    for (auto _ : st) {
      // New readings each frame, so every query sees a changed state.
      for (int i = 0; i < 4; ++i) {
        // Neighbouring pads get opposite readings: on frame 0 pad 0 has -0.3 and pad 1 has 0.7,
        // and they swap on each frame. Button A changes every 8 frames.
        input->SetAxis(pads[i], PadAxis::LeftX, (frame + i) % 2 ? 0.7f : -0.3f);
        input->SetButton(pads[i], PadButton::A, (frame / 8 + i) % 2);
      }
      // The new readings must be taken over before the joypads are updated. Both calls are made
      // directly instead of through app.Step, which leaves the rest of a frame out of the
      // measurement.
      Application::current().input().BeginFrame(input->state);
      driver->UpdateJoypads(1.0f / 60.0f);
      benchmark::DoNotOptimize(driver->joypad->data[3].button1);
      ++frame;
    }
  }
  // Done after the inner block, when the Application is already gone.
  Paths::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FourJoypadsFromDevices);

BENCHMARK_MAIN();
