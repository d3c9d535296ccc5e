#pragma once
// The rules the game relies on for its content: unique team numbers in
// 1-998, unique asset names, knock-out sizes, bounded rounds and series
// lengths, the championship's 6 groups of 4, the game-mode entries the
// progress count looks for, colours in 0-1. (Keys repeated in one dict are
// found by the loader, which still has the document.)
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "profile/GameContent.h"

class ContentCheck {
 public:
  // Appends one issue per broken rule; true when none was found.
  static bool Check(const GameContent& content, std::vector<ContentIssue>& issues);

  // Loads and checks a content folder: one line per issue on `out` and
  // false, or a summary line (teams, competitions, entries) and true. With
  // `loaded`, valid content is handed over there too, so that a caller which
  // checks before it starts need not load the folder a second time.
  static bool CheckFolder(const std::filesystem::path& dir, std::ostream& out,
                          std::unique_ptr<GameContent>* loaded = nullptr);

  // Below this distance (RGB) two shirts read as the same team.
  static constexpr float kMinShirtDistance = 0.3f;
  // The words the game-progress count finds its entries by.
  static constexpr const char* kRequiredEntryWords[] = {"Tutorial", "QuickGame", "Shootout",
                                                        "Skillgame"};
};
