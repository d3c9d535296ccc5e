#include "apps/brasquell/Play.h"

#include <SDL.h>

#include <iostream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "profile/ContentCheck.h"

namespace {
// Until the GL renderer exists the window shows the pitch colour.
class SurfaceRenderer : public Renderer {
 public:
  explicit SurfaceRenderer(SdlWindow& w) : window_(w) {}
  void Render(World&) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_.handle());
    if (!s) return;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 110, 45));
  }
  void Present() override { SDL_UpdateWindowSurface(window_.handle()); }
  const char* name() const override { return "surface"; }

 private:
  SdlWindow& window_;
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
  if (!SdlWindow::DisplayAvailable(&why)) {
    std::cerr << "brasquell: " << why
              << ". Start it from a desktop session, or on a virtual display with "
                 "'xvfb-run -a make play'.\n";
    return 1;
  }
  SdlWindow window;
  if (!window.Open("Brasquell", 1280, 720, false, &why)) {
    std::cerr << "brasquell: " << why << "\n";
    return 1;
  }
  Backends backends;
  backends.input = std::make_unique<SdlInput>();
  backends.renderer = std::make_unique<SurfaceRenderer>(window);
  Application app(std::move(backends));
  app.onAppEvents = [&](const AppEvents& e) {
    if (e.toggleFullscreen) window.ToggleFullscreen();
    if (e.resized) window.UpdateScreenSize();
  };
  Log::Info("Application: started");
  if (World::IsSceneRegistered("Loading")) SceneManager::LoadScene("Loading");
  return app.Run(false);
}
