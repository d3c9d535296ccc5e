#pragma once
// The game's own part of a build configuration. Nothing reads it yet; it is
// where per-build game settings go.
struct GameConfiguration {
  int dummy = 0;
};
