/*
 * Creates the SDL window and copies its pixel size, dpi and full-screen state into Screen. Open
 * and ToggleFullscreen both finish with UpdateScreenSize; a size change from elsewhere reaches
 * Screen only when a caller runs UpdateScreenSize again. Failures come back as false, with the
 * reason in why if the caller passed one.
 */
#include "platform/app/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/app/Screen.h"

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::DisplayAvailable(std::string* why) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as unset. A named driver skips the test below, since drivers
  // such as dummy need neither DISPLAY nor WAYLAND_DISPLAY.
  bool hasDriverChoice = driver && *driver;
  if (!hasDriverChoice && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    if (why) *why = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool SdlWindow::Open(const std::string& title, int width, int height, bool openGL, std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (openGL) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (!window_) {
    if (why) *why = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  UpdateScreenSize();
  return true;
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateScreenSize();
}

void SdlWindow::UpdateScreenSize() {
  if (!window_) return;
  int w = 0, h = 0;
  // Pixels, not window units: with ALLOW_HIGHDPI a 1280x720 window can have 2560x1440 pixels on a
  // display scaled by two.
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  float dpi = 96.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  float ddpi = 0;
  // 96 stays when the display index is negative, the query fails or it reports zero.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  Screen::Set(w, h, dpi, full);
}
