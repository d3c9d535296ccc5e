// A desktop module of another build, which answers any host with its own ABI.
#include "apps/brasquell/DesktopModuleAbi.h"

extern "C" __attribute__((visibility("default"))) const DesktopModuleApi* brasquell_desktop_module(
    int) {
  static const DesktopModuleApi api{
      kDesktopModuleAbi + 1, "0.0.0", nullptr, nullptr, nullptr, nullptr, nullptr};
  return &api;
}
