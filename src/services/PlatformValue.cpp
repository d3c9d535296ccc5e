/*
 * Decides which platform's entry a per-platform value reads: the target of the active build
 * configuration, or Android without one. The editor flag starts false.
 */
#include "services/PlatformValue.h"

#include "engine/GameEngine.h"

namespace {
bool& insideEditor() {
  static bool inside = false;
  return inside;
}
}  // namespace

namespace PlatformSpecific {
NorvellaneBuildTarget ActiveTarget() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  return config ? config->buildTarget : NorvellaneBuildTarget::Android;
}
bool InsideEditor() {
  return insideEditor();
}
void SetInsideEditorForTests(bool inside) {
  insideEditor() = inside;
}
}  // namespace PlatformSpecific
