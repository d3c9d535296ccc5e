#pragma once
// The commands of the desktop module (brasquell-desktop), behind its entry
// (DesktopModuleAbi.h); the executable parses their options.
#include <string>

#include "apps/brasquell/DesktopCommands.h"

namespace DesktopModule {
// The game in a window.
int Play(const GlobalOptions& options);
// --headless --input-script FILE: the whole game driven by a script of input
// events (exit 2 for a bad script, before anything runs).
int PlayScripted(const GlobalOptions& options);
// A layout document of data/ui opened in a window.
int Menu(const std::string& name, const GlobalOptions& options);
// Renders offscreen and writes the last frame; the reason in `why` on failure.
int Screenshot(const ScreenshotOptions& options, std::string& why);
// A seeded demonstration's replay saved as a video file.
int Replay(const ReplayOptions& options, const GlobalOptions& global, std::string& why);
}  // namespace DesktopModule
