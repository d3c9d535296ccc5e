#pragma once
// The match scene "Game": every object the match controller looks up by
// name, built by code and ready to run without a screen.
#include <functional>
#include <string_view>

#include "platform/audio/AudioClip.h"

class World;

namespace GameScene {
// The sound for a scene sound field ("audioClipCrowdGoal", "audioClipWhistle0"...).
// Unset: the game's own sounds (GameSounds); a field without one gets a
// short silent clip named after the field.
inline std::function<AudioClipPtr(std::string_view field)> clipForField;

// Builds the scene into `world` (the stadiums, turf and goals, recorder,
// HUD, figure template, ball, flags, cameras and the controller "Game").
void Build(World& world);
}  // namespace GameScene

// Registers the scene "Game" with the world's scene list.
void RegisterGameScene();
