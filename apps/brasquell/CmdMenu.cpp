// brasquell menu NAME: a layout document of data/ui opened in a window, to be
// driven with the keyboard, the mouse or a controller (Escape asks to quit).

#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/brasquell/WindowApp.h"
#include "engine/GameEngine.h"
#include "menus/MenuDemo.h"
#include "menus/MenuPreview.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "scenes/GameServices.h"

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
  Backends backends;
  GlRenderer* gl = nullptr;
  if (!WindowApp::MakeBackends(backends, gl, &why)) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  Application app(std::move(backends));
  WindowApp::ConnectWindowEvents(app, gl);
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
