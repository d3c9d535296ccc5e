#pragma once
// Puts the profile into a competition state for a picture of the competition
// menus: "ENTRY,SEASON,DAYS[,PAGE]" selects the game-mode entry and the
// competition (asset names), starts it with the first team by name, wins
// DAYS match days, and shows info page PAGE once the menu is open. Finish
// puts the stored table back, so the save file keeps the player's state.
#include <string>

namespace SeasonMenuPreview {
// False, with the reason, for an unknown entry or competition or a bad number.
bool Prepare(const std::string& state, std::string* why);
// After the menu has opened: the page asked for.
void AfterOpen();
// After the picture: the stored table as it was before Prepare.
void Finish();
}  // namespace SeasonMenuPreview
