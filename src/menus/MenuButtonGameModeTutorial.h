#pragma once
// The tutorial entry: starts its match at once, player 1 on the home side.
#include "menus/MenuButtonGameMode.h"

struct GameModeDefinition;
struct TeamDefinition;

class MenuButtonGameModeTutorial : public MenuButtonGameMode {
 public:
  GameModeDefinition* gameModeDefinition = nullptr;
  TeamDefinition* team1 = nullptr;
  TeamDefinition* team2 = nullptr;

  void OnClicked() override;
};
