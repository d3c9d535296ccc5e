/*
 * Sorts out which of the two play modes was asked for, then passes the options to the desktop
 * module and returns its exit code.
 */
#include "apps/brasquell/Play.h"

#include <iostream>

#include "apps/brasquell/DesktopLibrary.h"

int RunPlay(const GlobalOptions& options) {
  if (!options.inputScript.empty() && !options.headless) {
    std::cerr << "brasquell: --input-script runs with --headless\n";
    return 2;
  }
  if (options.headless && options.inputScript.empty()) {
    std::cerr << "brasquell: the game needs a window; for a match without one run "
                 "'brasquell demo --headless'\n";
    return 1;
  }
  std::string why;
  const DesktopModuleApi* desktop = DesktopLibrary::Get(&why);
  if (!desktop) {
    std::cerr << "brasquell: "
              << (options.headless ? "cannot run the input script: "
                                   : "cannot open the game's window: ")
              << why << "\n";
    return 1;
  }
  // After the two checks above, headless and a script are given either together or not at all, so
  // headless alone decides.
  return options.headless ? desktop->playScripted(options) : desktop->play(options);
}
