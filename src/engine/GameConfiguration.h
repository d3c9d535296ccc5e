#pragma once
// The game's own part of a build configuration: per-build game settings.
struct GameConfiguration {
  int dummy = 0;
  // Seconds between a menu starting a match and the match scene loading
  // (the loading overlay shows meanwhile); test builds shorten it.
  float startGameDelay = 8.0f;
  // Seconds the splash stays before the loading scene.
  float splashDelay = 12.0f;
  // Seconds the menus' loading overlay shows before the quick-game set-up
  // and the options menu open.
  float menuOverlayDelay = 4.0f;
  // Seconds the overlay shows between the team selection and the game settings.
  float teamSelectionOverlayDelay = 8.0f;
};
