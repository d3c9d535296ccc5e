#pragma once
// Small pictures drawn by code and shared: soft shadows, rings, arrows.
#include "platform/render/Texture.h"

namespace ProceduralTextures {
// White disc fading out toward its rim (tint it with the sprite's colour).
TexturePtr SoftDisc();
// A white ring with soft edges, for the control marker.
TexturePtr Ring();
// A white arrow pointing to +x (right), for the run-direction marker.
TexturePtr Arrow();
}  // namespace ProceduralTextures
