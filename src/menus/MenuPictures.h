#pragma once
// Pictures the set-up menus show, drawn from the content on first use and
// kept for the run: a menu rebuilt each time it opens paints nothing twice,
// and a headless run paints nothing at all.
#include "platform/render/Texture.h"

struct TeamDefinition;
struct SeasonDefinition;

namespace MenuPictures {
// The team's logo; null when the content describes none.
TexturePtr TeamLogo(const TeamDefinition& team);
// The competition's logo (a plain one when the content describes none).
TexturePtr SeasonLogo(const SeasonDefinition& season);
// A medal: 1 bronze, 2 silver, 3 gold; null for anything else.
TexturePtr Medal(int trophy);
// Forgets every picture (tests that replace the content).
void Clear();
}  // namespace MenuPictures
