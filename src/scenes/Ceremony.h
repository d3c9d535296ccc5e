#pragma once
// The props of the intro ceremony: the two team flags "TeamFlagLeft" and
// "TeamFlagRight" behind the lined-up teams, and the confetti "Glitter"; and
// "GlitterStands", the confetti bursts along the stands after a won title.
class World;

namespace Ceremony {
void Build(World& world);
}  // namespace Ceremony
