#pragma once
// Sets the profile up for a match started without the menus: a quick game
// for player 1 on the home side, or a demonstration nobody plays.
#include <string>

class PlayerProfile;

namespace MatchStart {
struct Options {
  bool demo = false;
  int home = 0, away = 0;  // team numbers; 0 draws one
  int level = 1;           // 0 Easy .. 3 Pro
  int time = 0;            // match length setting 0-4
};
// False (and why) when the content lacks what a quick game needs.
bool PrepareProfile(PlayerProfile& pp, const Options& options, std::string* why);
}  // namespace MatchStart
