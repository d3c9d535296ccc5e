// brasquell menu NAME: a layout document of data/ui opened in a window, to be
// driven with the keyboard, the mouse or a controller (Escape asks to quit).
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/brasquell/DesktopLibrary.h"
#include "platform/app/CommandLine.h"

namespace {
const CommandRegistration kMenu("menu",
                                "Open a layout of data/ui (MenuDemo, Dialog, ...) in a window",
                                [](CLI::App& sub, const GlobalOptions& global) {
                                  static std::string name = "MenuDemo";
                                  sub.add_option("name", name,
                                                 "The layout's name (default MenuDemo)");
                                  return std::function<int()>([&global] {
                                    std::string why;
                                    const DesktopModuleApi* desktop = DesktopLibrary::Get(&why);
                                    if (!desktop) {
                                      std::cerr << "brasquell menu: cannot open a window: " << why
                                                << "\n";
                                      return 1;
                                    }
                                    return desktop->menu(name, global);
                                  });
                                });
}  // namespace
