// The game in a window: the renderer, input and sound devices made, the
// window's keys connected, and the splash (or a demonstration) started.
#include "apps/brasquell/desktop/DesktopModule.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <sstream>

#include "apps/brasquell/desktop/WindowApp.h"
#include "engine/GameEngine.h"
#include "menus/MenuManager.h"
#include "menus/MenuOptions.h"
#include "platform/app/Application.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/MatchStart.h"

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

int DesktopModule::Play(const GlobalOptions& options) {
  if (const int rc = WindowApp::PrepareGame(options)) return rc;
  std::string why;
  if (!SdlWindow::DisplayAvailable(&why)) {
    std::cerr << "brasquell: " << why
              << ". Start it from a desktop session, or on a virtual display with "
                 "'xvfb-run -a make play'.\n";
    return 1;
  }
  Backends backends;
  GlRenderer* gl = nullptr;
  if (!WindowApp::MakeBackends(backends, gl, &why)) {
    std::cerr << "brasquell: " << why << "\n";
    return 1;
  }
  Application app(std::move(backends));
  WindowApp::ConnectWindowEvents(app, gl);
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
