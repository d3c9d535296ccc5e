/*
 * Opens SDL2_mixer at run time and fills a table of function pointers from it. Get runs Load on
 * the first call and returns that same result from then on; a failed load isn't tried again, and
 * its reason is repeated to later callers.
 */
#include "platform/audio/sdl/MixerLibrary.h"

#include <string>
#include <utility>

#include "platform/util/SharedLibrary.h"

namespace {
const MixerLibrary* Load(std::string* why) {
  // Kept for the whole process: chunks may still be freed at exit.
  auto so = SharedLibrary::Open("libSDL2_mixer-2.0.so.0", why);
  auto* m = new MixerLibrary();
  // The chain stops at the first failure, so a table is handed out only when complete.
  bool ok = so && so->Bind(m->OpenAudio, "Mix_OpenAudio", why) &&
            so->Bind(m->CloseAudio, "Mix_CloseAudio", why) &&
            so->Bind(m->QuerySpec, "Mix_QuerySpec", why) &&
            so->Bind(m->AllocateChannels, "Mix_AllocateChannels", why) &&
            so->Bind(m->QuickLoad_RAW, "Mix_QuickLoad_RAW", why) &&
            so->Bind(m->FreeChunk, "Mix_FreeChunk", why) &&
            so->Bind(m->PlayChannel, "Mix_PlayChannel", why) &&
            so->Bind(m->HaltChannel, "Mix_HaltChannel", why) &&
            so->Bind(m->Pause, "Mix_Pause", why) && so->Bind(m->Resume, "Mix_Resume", why) &&
            so->Bind(m->Playing, "Mix_Playing", why) && so->Bind(m->Volume, "Mix_Volume", why) &&
            so->Bind(m->GetChunk, "Mix_GetChunk", why);
  if (!ok) {
    delete m;
    return nullptr;
  }
  // The pointers in m are valid only while the library stays loaded.
  SharedLibrary::KeepForProcess(std::move(so));
  return m;
}
}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* why) {
  static std::string failure;
  // failure has to be declared before lib, because Load writes to it during this one-time
  // initialisation.
  static const MixerLibrary* lib = Load(&failure);
  if (!lib && why) *why = failure;
  return lib;
}
