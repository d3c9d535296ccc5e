#pragma once
// The commands that need a window, GL, SDL input and sound or fonts, from the
// module brasquell-desktop, loaded on their first use: linked into the game,
// SDL, the GL dispatcher, the font libraries and the dozens of libraries they
// bring would load at every start, also of the headless commands.
#include <filesystem>
#include <string>
#include <vector>

#include "apps/brasquell/DesktopModuleAbi.h"

class DesktopLibrary {
 public:
  static constexpr const char* kModuleFile = "brasquell-desktop.so";

  // The module's commands, loaded once per process; nullptr, with the reason
  // in `why` (and the log), when the module is missing or from another build.
  static const DesktopModuleApi* Get(std::string* why);

  // Where the module is looked for: $BRASQUELL_DESKTOP_MODULE alone when set,
  // then as the video module (SharedLibrary::ModuleCandidates).
  static std::vector<std::filesystem::path> Candidates();
};
