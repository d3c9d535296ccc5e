#pragma once
// Draws team and competition logos and trophy pictures from their content
// descriptions, so the game ships no pictures of its own.
#include "competitions/records/LogoDescription.h"
#include "competitions/records/TrophyDescription.h"
#include "platform/render/Texture.h"

namespace LogoPainter {
// A square logo on a transparent background.
TexturePtr Paint(const LogoDescription& logo, int size = 256);
// A trophy picture, twice as tall as wide, on a transparent background.
TexturePtr PaintTrophy(const TrophyDescription& trophy, int width = 256);
}  // namespace LogoPainter
