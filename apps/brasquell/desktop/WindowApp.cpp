#include "apps/brasquell/desktop/WindowApp.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "apps/brasquell/desktop/ScreenVideo.h"
#include "engine/GameEngine.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/io/Paths.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/TtfRasterizer.h"
#include "profile/ContentCheck.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameServices.h"
#include "services/GameEngineSharing.h"
#include "services/GameSounds.h"

namespace WindowApp {

int PrepareGame(const GlobalOptions& options) {
  std::ostringstream contentReport;
  const std::filesystem::path contentDir = Paths::AssetDir() / "content";
  std::unique_ptr<GameContent> content;
  if (!ContentCheck::CheckFolder(contentDir, contentReport, &content)) {
    std::cerr << contentReport.str() << "brasquell: the game's content is invalid, not starting\n";
    return 1;
  }
  // Checked once: the player's profile takes this load.
  PlayerProfile::HandOverContent(contentDir, std::move(content));
  std::string why;
  GameServices::RegisterAll();
  if (!GameEngine::PrepareToStart(options, &why)) {
    std::cerr << "brasquell: " << why << "\n";
    return 1;
  }
  return 0;
}

bool MakeBackends(Backends& out, GlRenderer*& gl, std::string* why) {
  auto renderer = GlRenderer::Create(GlRenderer::Options{}, why);
  if (!renderer) return false;
  gl = renderer.get();
  // Pictures drawn by code get the system font for their texts.
  TextRasterizer::SetCurrent(TtfRasterizer::Create());
  out.input = std::make_unique<SdlInput>();
  out.renderer = std::move(renderer);
  out.audio = SdlAudioDevice::OpenOrNull();
  // Shared texts go to the clipboard while the window's video subsystem is up.
  GameEngineSharing::setClipboardText = [](const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
  };
  // With a device, every sound is made now on worker threads (or read back
  // from the cache), so none is made in the middle of play; without one, no
  // sound is made at all (clips are made when played).
  if (std::string_view(out.audio->name()) != "null") {
    GameSounds::UseCache(Paths::DataDir());
    GameSounds::PrepareAll();
  }
  return true;
}

std::unique_ptr<GlRenderer> OffscreenRenderer(int w, int h, std::string* why) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.width = w;
  o.height = h;
  o.visible = false;
  o.vsync = false;
  auto renderer = GlRenderer::Create(o, why);
  if (renderer) TextRasterizer::SetCurrent(TtfRasterizer::Create());
  return renderer;
}

void ConnectWindowEvents(Application& app, GlRenderer* gl) {
  app.onAppEvents = [gl](const AppEvents& e) {
    if (e.toggleFullscreen && gl->window()) {
      bool full = SDL_GetWindowFlags(gl->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(gl->window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (e.resized || e.toggleFullscreen) gl->UpdateSize();
  };
  ScreenVideo::Connect(app, gl);
}

}  // namespace WindowApp
