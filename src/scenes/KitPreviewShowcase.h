#pragma once
// The two kit pictures side by side on a plain screen, for looking at them
// (brasquell screenshot --kit-preview) without going through the menus.
#include <string>

class KitPreviewScene;

namespace KitPreviewShowcase {
// Left: `team` in `kit`; right: `team2` (empty: the same team) in `kit2`.
// The renderer and the pictures' frames are new objects of the current world.
KitPreviewScene* Build(const std::string& team, int kit, const std::string& team2, int kit2);
}  // namespace KitPreviewShowcase
