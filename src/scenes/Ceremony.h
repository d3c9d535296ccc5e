#pragma once
// The props of the intro ceremony: the two team flags "TeamFlagLeft" and
// "TeamFlagRight" behind the lined-up teams, and the confetti "Glitter".
class World;

namespace Ceremony {
void Build(World& world);
}  // namespace Ceremony
