#pragma once
// What the game and its desktop module (brasquell-desktop: the window, GL,
// SDL input and sound, fonts) pass each other. The module runs on the game's
// own code, exported by the executable (one log, one engine, one world), and
// C++ values cross, so both sides must come from the same build.
#include <string>

#include "apps/brasquell/DesktopCommands.h"

// Raised whenever these structs, DesktopCommands.h or GlobalOptions change.
inline constexpr int kDesktopModuleAbi = 1;

extern "C" {
struct DesktopModuleApi {
  int abi;
  const char* version;  // the game's version the module was built for
  // Each is the command's exit code; `why` is printed by the caller, last.
  int (*play)(const GlobalOptions& options);
  int (*playScripted)(const GlobalOptions& options);
  int (*menu)(const std::string& name, const GlobalOptions& options);
  int (*screenshot)(const ScreenshotOptions& options, std::string& why);
  int (*replay)(const ReplayOptions& options, const GlobalOptions& global, std::string& why);
};

// The module's one entry; nullptr when the host's abi is not the module's.
const DesktopModuleApi* brasquell_desktop_module(int hostAbi);
}

using DesktopModuleEntry = decltype(&brasquell_desktop_module);
inline constexpr const char kDesktopModuleEntryName[] = "brasquell_desktop_module";
