#pragma once
// Reads the content documents (teams, competitions, game-mode entries,
// party participants) from a folder with the game's property-list reader.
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
