/*
 * Hands the game a table of the module's commands, or null when the host was built for another abi
 * number.
 */
#include "apps/brasquell/desktop/DesktopModule.h"

#include "apps/brasquell/DesktopModuleAbi.h"

#ifndef BRASQUELL_VERSION
#define BRASQUELL_VERSION "0.0.0"
#endif

extern "C" __attribute__((visibility("default"))) const DesktopModuleApi* brasquell_desktop_module(
    int hostAbi) {
  // Filled by position, so the order must follow the fields of DesktopModuleApi. Static, because
  // the host keeps the pointer.
  static const DesktopModuleApi api{kDesktopModuleAbi,     BRASQUELL_VERSION,
                                    &DesktopModule::Play,  &DesktopModule::PlayScripted,
                                    &DesktopModule::Menu,  &DesktopModule::Screenshot,
                                    &DesktopModule::Replay};
  return hostAbi == kDesktopModuleAbi ? &api : nullptr;
}
