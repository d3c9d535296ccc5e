#pragma once
// The game's own part of a build configuration: per-build game settings.
struct GameConfiguration {
  int dummy = 0;
  // Seconds between a menu starting a match and the match scene loading
  // (the loading overlay shows meanwhile); test builds shorten it.
  float startGameDelay = 8.0f;
};
