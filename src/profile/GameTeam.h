#pragma once
// The side a human player slot controls. The match controller names the same
// values Game::Team; they live here so the profile needs no match header.
#include <cstdint>

enum class GameTeam : int32_t { NotSet = 0, Team1 = 1, Team2 = 2 };
