/*
 * Finds, checks and keeps the shared library that holds the windowed commands. Get calls Load once
 * and hands out the same table, or the same reason for its absence, from then on.
 */
#include "apps/brasquell/DesktopLibrary.h"

#include <cstring>
#include <memory>

#include "platform/io/Log.h"
#include "platform/util/SharedLibrary.h"

namespace {
struct Loaded {
  const DesktopModuleApi* api = nullptr;
  std::string error;  // why api is missing
};

Loaded Load() {
  Loaded out;
  // Kept for the whole process: the window's code and its callbacks live in it.
  auto so = SharedLibrary::OpenFirst(DesktopLibrary::Candidates(), "desktop module", &out.error);
  DesktopModuleEntry entry = nullptr;
  if (so && so->Bind(entry, kDesktopModuleEntryName, &out.error)) {
    out.api = entry(kDesktopModuleAbi);
    // The order matters: abi is compared before the later fields are read, as a different abi may
    // mean a different layout, and version is tested for null before strcmp reads it.
    if (!out.api || out.api->abi != kDesktopModuleAbi || !out.api->version ||
        std::strcmp(out.api->version, CommandLine::version()) != 0 || !out.api->play ||
        !out.api->playScripted || !out.api->menu || !out.api->screenshot || !out.api->replay) {
      out.api = nullptr;
      out.error = so->soname() + " is from another build of the game";
    }
  }
  if (out.api) {
    Log::Debug("DesktopLibrary: loaded " + so->soname());
    // Moves the handle away, so its name has to be logged before this.
    SharedLibrary::KeepForProcess(std::move(so));
  } else {
    Log::Warning("DesktopLibrary: " + out.error);
  }
  return out;
}
}  // namespace

std::vector<std::filesystem::path> DesktopLibrary::Candidates() {
  return SharedLibrary::ModuleCandidates("BRASQUELL_DESKTOP_MODULE", kModuleFile,
                                         BRASQUELL_BUILD_DESKTOP_MODULE);
}

const DesktopModuleApi* DesktopLibrary::Get(std::string* why) {
  // Initialised once, even with several threads calling. A failure is remembered too: later calls
  // do not try again but report the same reason.
  static const Loaded loaded = Load();
  if (!loaded.api && why) *why = loaded.error;
  return loaded.api;
}
