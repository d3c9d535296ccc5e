#pragma once
// Keyboard, mouse, touch and game controllers from SDL events.
#include <map>

#include "platform/input/InputBackend.h"

struct _SDL_GameController;

class SdlInput : public InputBackend {
 public:
  SdlInput();
  ~SdlInput() override;
  void Poll(InputState& state, AppEvents& events) override;
  bool touchDevicePresent() const override;

 private:
  std::map<int, _SDL_GameController*> pads_;  // by instance id
};
