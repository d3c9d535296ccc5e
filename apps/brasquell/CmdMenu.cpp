// brasquell menu NAME: a layout document of data/ui opened in a window, to be
// driven with the keyboard, the mouse or a controller (Escape asks to quit).
#include <SDL.h>

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/GameEngine.h"
#include "menus/MenuDemo.h"
#include "menus/MenuPreview.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "scenes/GameServices.h"
#include "services/GameSounds.h"

namespace {
int Run(const std::string& name, const GlobalOptions& options) {
  std::string why;
  GameServices::RegisterAll();
  if (!GameEngine::PrepareToStart(options, &why)) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  if (!SdlWindow::DisplayAvailable(&why)) {
    std::cerr << "brasquell menu: " << why << "; 'brasquell screenshot --menu " << name
              << "' draws it without a display\n";
    return 1;
  }
  auto renderer = GlRenderer::Create(GlRenderer::Options{}, &why);
  if (!renderer) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  GlRenderer* gl = renderer.get();
  Backends backends;
  backends.input = std::make_unique<SdlInput>();
  backends.renderer = std::move(renderer);
  backends.audio = SdlAudioDevice::OpenOrNull();
  // Without a device no sound is made at all (clips are made when played).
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
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  if (!MenuPreview::Open(name, &why)) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  for (auto* demo : app.world().FindObjectsOfType<MenuDemo>(true))
    demo->onQuit = [] { Application::current().Quit(); };
  return app.Run(false);
}

const CommandRegistration kMenu(
    "menu", "Open a layout of data/ui (MenuDemo, Dialog, ...) in a window",
    [](CLI::App& sub, const GlobalOptions& global) {
      static std::string name = "MenuDemo";
      sub.add_option("name", name, "The layout's name (default MenuDemo)");
      return std::function<int()>([&global] { return Run(name, global); });
    });
}  // namespace
