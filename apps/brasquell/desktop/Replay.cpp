// brasquell replay --seed N --at SECONDS --out FILE: plays a seeded
// demonstration to that time, opens the replay and saves it (the last ten
// seconds at most) as a video file, rendered offscreen.
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "apps/brasquell/desktop/DesktopModule.h"
#include "apps/brasquell/desktop/ScreenVideo.h"
#include "apps/brasquell/desktop/WindowApp.h"
#include "engine/GameEngine.h"
#include "hud/Hud.h"
#include "hud/MenuRecord.h"
#include "match/Game.h"
#include "match/Recorder.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"
#include "platform/util/Random.h"
#include "platform/video/VideoLibrary.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "scenes/GameServices.h"
#include "scenes/MatchStart.h"
#include "services/GameEngineRecord.h"

namespace {
using Options = ReplayOptions;

// The file's path without a video extension: the encoder adds its own.
std::string Stem(const std::string& out) {
  // Only these four spellings are cut: "out/goal.mp4" becomes "out/goal", while "goal.mov" or
  // "goal.Mp4" stays whole.
  std::filesystem::path p(out);
  const std::string ext = p.extension().string();
  if (ext == ".mp4" || ext == ".webm" || ext == ".MP4" || ext == ".WEBM") p.replace_extension();
  return p.string();
}

Hud* FindHud() {
  GameObject* h = GameObject::Find("Hud");
  return h ? h->GetComponent<Hud>() : nullptr;
}

}  // namespace

// Returns 2 for a request that cannot be met (size, or a time too early or too late) and 1 when a
// part of the run fails, with the reason in `why`.
int DesktopModule::Replay(const Options& o, const GlobalOptions& global, std::string& why) {
  const auto size = CommandLine::ParseSize(o.size, 16, 8192);
  if (!size) {
    why = "--size must look like 1280x720, each side 16 to 8192";
    return 2;
  }
  // Asked first, so that a missing encoder ends the command before a renderer is made or a match
  // played.
  if (VideoLibrary::EncoderName(&why).empty()) {
    why = "cannot write videos: " + why;
    return 1;
  }
  auto renderer = WindowApp::OffscreenRenderer(size->first, size->second, &why);
  if (!renderer) return 1;
  // Stays usable after the renderer is moved into the application further down, where the stills
  // still need it.
  GlRenderer* gl = renderer.get();
  // The match plays unseen to the moment; only the replay is drawn.
  Application app;
  GameServices::RegisterAll();
  GameEngine::Instance();
  // A seed drawn here is logged at the end like a given one, so the same match can be asked for
  // again. It is set before the profile and the scene are prepared.
  const std::uint64_t seed = global.seed ? *global.seed : std::random_device{}();
  Random::InitState(seed);
  MatchStart::Options mo;
  mo.demo = true;
  if (!MatchStart::PrepareProfile(*PlayerProfile::Instance(), mo, &why)) return 1;
  RegisterGameScene();
  SceneManager::LoadScene("Game");
  // Loaded at the end of the first frame, started in the next.
  app.StepUntil([] { return FindHud() && FindHud()->menuRecord; }, 10);
  // The wait above may run out after 10 frames without a result, so each object is looked up again
  // and checked.
  GameObject* g = GameObject::Find("Game");
  Game* game = g ? g->GetComponent<Game>() : nullptr;
  Hud* hud = FindHud();
  if (!game || !hud || !hud->menuRecord || !Game::recorder) {
    why = "the match scene has no replay";
    return 1;
  }
  // Rounded to the nearest frame: 12.34 s gives 740.4, so 740.
  const auto frames = static_cast<long long>(o.at * 60.0 + 0.5);
  for (long long f = 1; f < frames; ++f) {
    if (game->endMatch != 0) {
      why = "the match ended after " + std::to_string(f / 60) + " s; --at must be earlier";
      return 2;
    }
    app.Step();
  }
  if (Game::recorder->RecordSize() <= Hud::kReplayMinFrames) {
    why = "nothing to replay yet at " + std::to_string(o.at) +
          " s (the recording starts a second after each kick-off)";
    return 2;
  }
  // Handed over only now, so the frames stepped up to here had no renderer to draw them.
  app.SetRenderer(std::move(renderer));
  ScreenVideo::Connect(app, gl);
  GameEngineRecord::opener = [](const std::string&) { return true; };  // nobody to show it to
  GameEngineRecord::encoderThreads = o.threads;
  MenuRecord* menu = hud->menuRecord;
  menu->ShowRecordMenu();
  app.StepFrames(30);  // opened, and the menu's animation over
  if (!Game::playbackModeActive) {
    why = "the replay did not open";
    return 1;
  }
  menu->OnCameraSelected(o.camera);
  if (!o.stills.empty()) {
    // The stills show the middle of the recording, the same moment from each camera.
    menu->PlaybackSeek(static_cast<float>(Game::recorder->PlaybackSize() / 2));
    for (const char* name : ReplayCameras::kNames) {
      menu->OnCameraSelected(name);
      // One frame has to be drawn with the new camera before it can be saved.
      app.Step();
      const std::string png =
          (std::filesystem::path(o.stills) / (std::string("replay-") + name + ".png")).string();
      if (!gl->SaveScreenshot(png, &why)) return 1;
      std::cout << png << "\n";
    }
    // Back to the chosen camera and the start, or the video would begin halfway, seen from the
    // last camera in the list.
    menu->OnCameraSelected(o.camera);
    menu->PlaybackSeek(0.0f);
  }
  GameEngineRecord* rec = GameEngineRecord::Instance();
  // Set before the recording starts, which is when the name is needed.
  rec->nextVideoPath = Stem(o.out);
  menu->Record();
  if (!rec->IsRecording()) {
    why = "the video could not start";
    return 1;
  }
  // Ends when the recording stops by itself, or after 1200 frames (20 s); one still running then
  // is stopped below, so that its file can be finished.
  for (int f = 0; rec->IsRecording() && f < 2 * 600; ++f) app.Step();
  if (rec->IsRecording()) rec->StopRecording();
  const std::string path = rec->lastRecording();
  if (path.empty()) {
    why = "the video could not be written (the log says why)";
    return 1;
  }
  std::cout << path << "\n";
  Log::Infof("replay: {} frames at {}x{}, seed {}", rec->framesWritten(), size->first, size->second,
             seed);
  return 0;
}
