#include "apps/brasquell/Play.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <sstream>

#include "engine/GameEngine.h"
#include "match/Game.h"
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
#include "scenes/GameScene.h"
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

// Until the menus exist: a match starts at once, and another one a little
// after the statistics of the last.
struct MatchLoop : Component {
  GlRenderer* gl = nullptr;
  MatchStart::Options options;
  float afterEnd = 0.0f;
  void Update() override {
    if (Input::GetKeyDown(Key::F12)) {
      std::string path = ScreenshotPath();
      if (gl->SaveScreenshot(path)) Log::Info("Application: screenshot saved to " + path);
    }
    if (Input::GetKeyDown(Key::Escape)) Application::current().Quit();
    GameObject* g = GameObject::Find("Game");
    Game* game = g ? g->GetComponent<Game>() : nullptr;
    if (!game || game->endMatch < 3) {
      afterEnd = 0.0f;
      return;
    }
    afterEnd += Time::unscaledDeltaTime();
    if (afterEnd > 10.0f) {
      afterEnd = 0.0f;
      std::string why;
      if (MatchStart::PrepareProfile(*PlayerProfile::Instance(), options, &why))
        SceneManager::LoadScene("Game");
    }
  }
};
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
  PlayerProfile* pp = PlayerProfile::Instance();
  MatchStart::Options matchOptions;
  matchOptions.demo = options.demo;
  if (!pp || !MatchStart::PrepareProfile(*pp, matchOptions, &why)) {
    std::cerr << "brasquell: cannot start a match: " << why << "\n";
    return 1;
  }
  GameObject* loop = GameObject::Create("MatchLoop");
  GameObject::DontDestroyOnLoad(loop);
  auto* ml = loop->AddComponent<MatchLoop>();
  ml->gl = gl;
  ml->options = matchOptions;
  Log::Info(options.demo ? "Application: started, watching a demonstration match"
                         : "Application: started, a quick game for player 1");
  RegisterGameScene();
  SceneManager::LoadScene("Game");
  return app.Run(false);
}
