#pragma once
// The pitch picture, drawn by code: mown stripes and the lines of a pitch
// with goal lines at x = +-45 and touch lines at z = +-25.
#include "platform/render/Texture.h"

namespace PitchPicture {
// World size the picture covers (the pitch and a grass border).
inline constexpr float kWidth = 100.0f;
inline constexpr float kDepth = 60.0f;
inline constexpr int kPixelsPerUnit = 20;

// Stadiums differ in their grass and mowing pattern.
TexturePtr Make(int stadium);
}  // namespace PitchPicture
