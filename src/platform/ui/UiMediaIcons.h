#pragma once
// Player controls' icons painted into the UI atlas: "iconPlay", "iconPause",
// "iconRecord", "iconStop", "iconRewind", "iconStepBack", "iconStepForward",
// "iconClose", 64 x 64 each, white with alpha (tinted by the image's colour).
class UiAtlas;

namespace UiMediaIcons {
void Paint(UiAtlas& atlas);
}  // namespace UiMediaIcons
