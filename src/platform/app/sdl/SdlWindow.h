#pragma once
// The game's window. Opening it fails cleanly (with the reason) when there is
// no display; F11 or Alt+Enter toggle full screen.
#include <string>

struct SDL_Window;

class SdlWindow {
 public:
  ~SdlWindow();
  // Checks that a display can be reached at all, without opening a window.
  static bool DisplayAvailable(std::string* why);
  bool Open(const std::string& title, int width, int height, bool openGL, std::string* why);
  void ToggleFullscreen();
  void UpdateScreenSize();
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
};
