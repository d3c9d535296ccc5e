#pragma once
// The pictures the competition menus show, drawn from the content's
// descriptions once per run and shared by every node that shows them.
#include "platform/render/Texture.h"

struct SeasonDefinition;
struct TeamDefinition;

namespace SeasonPictures {
// nullptr for nullptr.
TexturePtr TeamLogo(const TeamDefinition* team);
// nullptr when the competition describes no logo.
TexturePtr SeasonLogo(const SeasonDefinition* season);
TexturePtr Trophy(const SeasonDefinition* season);
// A small trophy of place 1 (gold), 2 (silver) or 3 (bronze); nullptr for another.
TexturePtr TrophyIcon(int place);
// A white triangle pointing up or down (tinted by the image's colour).
TexturePtr RankArrow(bool up);
// Forgets every picture (tests).
void Clear();
}  // namespace SeasonPictures
