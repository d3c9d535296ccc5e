#include "apps/brasquell/Play.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <sstream>

#include "engine/GameEngine.h"
#include "platform/app/Application.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/TtfRasterizer.h"
#include "profile/ContentCheck.h"
#include "scenes/GameServices.h"
#include "scenes/Stadium.h"
#include "services/GameSounds.h"

namespace {
std::string ScreenshotPath() {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return (Paths::DataDir() / (std::string("screenshot-") + stamp + ".png")).string();
}

// Until the menus and the match scene exist: a look at the stadium.
void BuildStadiumView(World& world) {
  Stadium::BuildLocations(world);
  for (GameObject* st : world.Find("Locations")->children()) st->SetActive(st->name() == "Stadium1");
  Stadium::BuildLight(world);
  GameObject* cam = world.CreateObject("Main Camera");
  cam->transform().setPosition({0, 30, -100});
  cam->transform().LookAt({0, 0, 2});
  cam->AddComponent<Camera>()->fieldOfView = 10.0f;
}
}  // namespace

int RunPlay(const GlobalOptions& options) {
  if (options.headless) {
    std::cerr << "brasquell: the game needs a window; for a match without one run "
                 "'brasquell demo --headless'\n";
    return 1;
  }
  // Invalid content would break menus and competitions later: refuse it now.
  std::ostringstream contentReport;
  if (!ContentCheck::CheckFolder(Paths::AssetDir() / "content", contentReport)) {
    std::cerr << contentReport.str() << "brasquell: the game's content is invalid, not starting\n";
    return 1;
  }
  std::string why;
  GameServices::RegisterAll();
  if (!GameEngine::PrepareToStart(options, &why)) {
    std::cerr << "brasquell: " << why << "\n";
    return 1;
  }
  if (!SdlWindow::DisplayAvailable(&why)) {
    std::cerr << "brasquell: " << why
              << ". Start it from a desktop session, or on a virtual display with "
                 "'xvfb-run -a make play'.\n";
    return 1;
  }
  GlRenderer::Options ro;
  auto renderer = GlRenderer::Create(ro, &why);
  if (!renderer) {
    std::cerr << "brasquell: " << why << "\n";
    return 1;
  }
  GlRenderer* gl = renderer.get();
  // Pictures drawn by code get the system font for their texts.
  TextRasterizer::SetCurrent(TtfRasterizer::Create());
  Backends backends;
  backends.input = std::make_unique<SdlInput>();
  backends.renderer = std::move(renderer);
  backends.audio = SdlAudioDevice::OpenOrNull();
  // Every sound is made now, so none is made in the middle of play.
  GameSounds::GenerateAll();
  Application app(std::move(backends));
  app.onAppEvents = [&](const AppEvents& e) {
    if (e.toggleFullscreen && gl->window()) {
      bool full = SDL_GetWindowFlags(gl->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(gl->window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (e.resized || e.toggleFullscreen) gl->UpdateSize();
  };
  struct Keys : Component {
    GlRenderer* gl = nullptr;
    void Update() override {
      if (Input::GetKeyDown(Key::F12)) {
        std::string path = ScreenshotPath();
        if (gl->SaveScreenshot(path)) Log::Info("Application: screenshot saved to " + path);
      }
    }
  };
  GameObject* keys = GameObject::Create("ApplicationKeys");
  GameObject::DontDestroyOnLoad(keys);
  keys->AddComponent<Keys>()->gl = gl;
  GameEngine::Instance();
  Log::Info("Application: started");
  if (World::IsSceneRegistered("Loading"))
    SceneManager::LoadScene("Loading");
  else
    BuildStadiumView(app.world());
  return app.Run(false);
}
