#pragma once
// The two kit pictures side by side on a plain screen, for looking at them
// (brasquell screenshot --kit-preview) without going through the menus.
#include <string>

class KitPreviewRenderer;

namespace KitPreviewShowcase {
// Left: `team` in `kit`; right: `team2` (empty: the same team) in `kit2`, in
// two frames on a canvas of their own. Uses the installed renderer, or makes
// one (a new object of the current world) when none is installed.
KitPreviewRenderer* Build(const std::string& team, int kit, const std::string& team2, int kit2);
}  // namespace KitPreviewShowcase
