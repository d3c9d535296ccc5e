#include "apps/brasquell/Play.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <sstream>

#include "engine/GameEngine.h"
#include "menus/MenuManager.h"
#include "menus/MenuOptions.h"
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
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "scenes/MatchStart.h"
#include "services/GameSounds.h"

namespace {
std::string ScreenshotPath() {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return (Paths::DataDir() / (std::string("screenshot-") + stamp + ".png")).string();
}

// Keys that work in every scene: F12 saves a screenshot.
struct AppKeys : Component {
  GlRenderer* gl = nullptr;
  void Update() override {
    if (!Input::GetKeyDown(Key::F12)) return;
    std::string path = ScreenshotPath();
    if (gl->SaveScreenshot(path)) Log::Info("Application: screenshot saved to " + path);
  }
};
}  // namespace

int RunPlay(const GlobalOptions& options) {
  if (options.headless && !options.inputScript.empty()) return RunScripted(options);
  if (!options.inputScript.empty()) {
    std::cerr << "brasquell: --input-script runs with --headless\n";
    return 2;
  }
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
  // With a device, every sound is made now on worker threads (or read back
  // from the cache), so none is made in the middle of play; without one, the
  // match only times its sounds and none is made at all.
  if (std::string_view(backends.audio->name()) != "null") {
    GameSounds::UseCache(Paths::DataDir());
    GameSounds::PrepareAll();
  }
  Application app(std::move(backends));
  app.onAppEvents = [&](const AppEvents& e) {
    if (e.toggleFullscreen && gl->window()) {
      bool full = SDL_GetWindowFlags(gl->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(gl->window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (e.resized || e.toggleFullscreen) gl->UpdateSize();
  };
  GameEngine::Instance();
  // The options menu's full-screen row, applied now and whenever it changes.
  MenuOptions::applyFullScreen = [gl](bool full) {
    if (!gl->window()) return;
    SDL_SetWindowFullscreen(gl->window(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    gl->UpdateSize();
  };
  if (MenuOptions::StoredFullScreen()) MenuOptions::applyFullScreen(true);
  PlayerProfile* pp = PlayerProfile::Instance();
  GameObject* keys = GameObject::Create("AppKeys");
  GameObject::DontDestroyOnLoad(keys);
  keys->AddComponent<AppKeys>()->gl = gl;
  AppScenes::RegisterAll();
  if (options.demo) {
    // Straight into a demonstration; its end leads to the menus.
    MatchStart::Options matchOptions;
    matchOptions.demo = true;
    if (!pp || !MatchStart::PrepareProfile(*pp, matchOptions, &why)) {
      std::cerr << "brasquell: cannot start a match: " << why << "\n";
      return 1;
    }
    Log::Info("Application: started, watching a demonstration match");
    SceneManager::LoadScene(MenuManager::kGameScene);
  } else {
    Log::Info("Application: started");
    SceneManager::LoadScene(AppScenes::kSplash);
  }
  return app.Run(false);
}
