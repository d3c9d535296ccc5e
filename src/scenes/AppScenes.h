#pragma once
// The application's scenes before a match: "Splash", "Loading" and "Menu"
// (main menu, game-mode menu, header and logo over their backgrounds).
class World;

namespace AppScenes {
static constexpr const char* kSplash = "Splash";
static constexpr const char* kLoading = "Loading";
static constexpr const char* kMenu = "Menu";

void BuildSplash(World& world);
void BuildLoading(World& world);
void BuildMenu(World& world);
// Registers the three scenes and the match scene "Game".
void RegisterAll();
}  // namespace AppScenes
