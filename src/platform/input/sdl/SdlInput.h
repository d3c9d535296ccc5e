#pragma once
// Keyboard, mouse, touch and game controllers from SDL events. Controllers
// go through SDL's game-controller mappings: its own, SDL_GAMECONTROLLERCONFIG
// and a gamecontrollerdb.txt in the data directory when there is one.
#include <map>

#include "platform/input/InputBackend.h"

struct _SDL_GameController;

class SdlInput : public InputBackend {
 public:
  SdlInput();
  ~SdlInput() override;
  void Poll(InputState& state, AppEvents& events) override;
  bool touchDevicePresent() const override;
  void SetTextInputActive(bool active) override;
  // The game's key for an SDL key code (Key::Unknown for keys it does not use).
  static Key KeyFromSdl(int keycode);

 private:
  static constexpr int kMaxPlayers = 4;
  std::map<int, _SDL_GameController*> pads_;  // by instance id
  bool pointerKnown_ = false;                 // where the pointer starts is asked once
};
