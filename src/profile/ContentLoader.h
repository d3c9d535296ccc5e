#pragma once
// Reads the content documents from a folder with the game's property-list
// reader. Each document's root dict holds one array of record dicts whose
// keys are the record's field names:
//   teams.plist      "Teams":        TeamDefinition; colours [r, g, b(, a)] in 0-1,
//                                    "logo" a dict of LogoDescription fields
//   seasons.plist    "Seasons":      SeasonDefinition; "teams" and
//                                    "groupPhase"/"groupPhaseTeams" list team asset
//                                    names, "spriteLogo", "trophyTexture" and
//                                    "achievementID" (android, amazon, fallback) are dicts
//   gamemodes.plist  "GameModes":    GameModeDefinition; "gameMode" by name
//                                    ("QuickGame" ... "Skillgame"), "filterSeasons"
//                                    lists competition asset names
//   party.plist      "PartyPlayers": {"index": 0-3}
// Unknown keys are faults, so a misspelt optional key is not silently ignored.
#include <filesystem>
#include <memory>
#include <vector>

#include "profile/GameContent.h"

class ContentLoader {
 public:
  // Every missing file, unreadable document, missing or mistyped key and
  // unknown reference becomes one issue; nullptr when there was any.
  static std::unique_ptr<GameContent> Load(const std::filesystem::path& dir,
                                           std::vector<ContentIssue>& issues);
  // Load, then ContentCheck; nullptr when either found an issue.
  static std::unique_ptr<GameContent> LoadAndCheck(const std::filesystem::path& dir,
                                                   std::vector<ContentIssue>& issues);
};
