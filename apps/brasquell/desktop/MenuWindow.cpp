// brasquell menu NAME: a layout document of data/ui opened in a window, to be
// driven with the keyboard, the mouse or a controller (Escape asks to quit).
#include <iostream>

#include "apps/brasquell/desktop/DesktopModule.h"
#include "apps/brasquell/desktop/WindowApp.h"
#include "engine/GameEngine.h"
#include "menus/MenuDemo.h"
#include "menus/MenuPreview.h"
#include "platform/app/Application.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "scenes/GameServices.h"

int DesktopModule::Menu(const std::string& name, const GlobalOptions& options) {
  std::string why;
  GameServices::RegisterAll();
  if (!GameEngine::PrepareToStart(options, &why)) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  // Asked before the backends are made, so that a machine without a display gets a message naming
  // the command that works there.
  if (!SdlWindow::DisplayAvailable(&why)) {
    std::cerr << "brasquell menu: " << why << "; 'brasquell screenshot --menu " << name
              << "' draws it without a display\n";
    return 1;
  }
  Backends backends;
  // A plain pointer beside the backends: they are moved into the Application below, while gl is
  // still needed afterwards to connect the window's events.
  GlRenderer* gl = nullptr;
  if (!WindowApp::MakeBackends(backends, gl, &why)) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  Application app(std::move(backends));
  WindowApp::ConnectWindowEvents(app, gl);
  // The returned instance is not used; the call is made for its effect, before the layout opens.
  GameEngine::Instance();
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  // Comes after the Application and the camera have been set up; a name that cannot be opened ends
  // the command with 1.
  if (!MenuPreview::Open(name, &why)) {
    std::cerr << "brasquell menu: " << why << "\n";
    return 1;
  }
  // Set after the layout is open, when its objects can be found. A layout without a MenuDemo
  // leaves the loop empty.
  for (auto* demo : app.world().FindObjectsOfType<MenuDemo>(true))
    demo->onQuit = [] { Application::current().Quit(); };
  return app.Run(false);
}
