#pragma once
// SDL2_mixer's functions as the SDL audio device uses them, loaded when a
// device is opened: headless runs never open one, and the mixer brings its
// decoders and synthesiser libraries (some twenty-five) with it.
#include <SDL_mixer.h>

#include <string>

struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_GetChunk) GetChunk = nullptr;

  // The library, loaded once for the process (it stays loaded to the end);
  // nullptr plus `why` when it cannot be loaded.
  static const MixerLibrary* Get(std::string* why);
};
