#pragma once
// One entry of the game-mode menu, and the modes an entry can start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SeasonDefinition;

enum class GameMode : int32_t {
  QuickGame = 0,
  Tutorial = 1,
  Season = 2,
  Shootout = 3,
  Space = 4,
  Multiplayer = 5,
  Skillgame = 6,
};

// "QuickGame" ... "Skillgame"; "" for a number outside the enumeration.
const char* GameModeName(GameMode mode);
std::optional<GameMode> ParseGameMode(std::string_view name);

struct GameModeDefinition {
  std::string assetName;

  GameMode gameMode = GameMode::QuickGame;
  std::string gameSettingsStorageKeyPrefix;  // unique per entry
  // Absent: the competition menu lists every competition.
  std::optional<std::vector<SeasonDefinition*>> filterSeasons;
  std::string seasonsMenuTitle;
  SeasonDefinition* seasonDefinition = nullptr;  // set when a competition match starts
  bool partyMode = false;
  bool recordingSupported = false;
};
