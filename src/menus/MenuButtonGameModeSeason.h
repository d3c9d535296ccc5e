#pragma once
// A competition entry of the game-mode menu: after the loading overlay,
// opens the competition menu for its entry.
#include <vector>

#include "menus/MenuButtonGameMode.h"

class GameEngineMenu;
class Text;
struct GameModeDefinition;

class MenuButtonGameModeSeason : public MenuButtonGameMode {
 public:
  static constexpr const char* kLayout = "MenuButtonGameModeSeason";

  GameModeDefinition* gameModeDefinition = nullptr;
  GameEngineMenu* menuGameModeSeason = nullptr;
  GameObject* loadingScreen = nullptr;

  // One button per competition entry of the content, built below `container`
  // (its "SOON" placeholder goes); the buttons made.
  static std::vector<MenuButtonGameModeSeason*> AddEntries(
      GameObject* container, const std::vector<GameModeDefinition*>& entries,
      GameEngineMenu* seasonMenu, GameObject* loadingScreen);

  void OnClicked() override;
};
