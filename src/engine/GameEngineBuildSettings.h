#pragma once
// The build settings template: every kind of build's configuration, read from
// data/config/build-settings.plist, and the name of the active one, chosen
// when the game is built (CMake cache variable BRASQUELL_CONFIGURATION).
//
// The key texts may be replaced at run time by the environment variables
// BRASQUELL_STORAGE_KEY and BRASQUELL_PATCH_CACHE_KEY (32 ASCII characters).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameEngineBuildConfiguration.h"
#include "engine/GameEngineDebugSettings.h"

class GameEngineBuildSettings {
 public:
  std::string activeConfigurationName;
  std::vector<GameEngineBuildConfiguration> configurations;
  GameEngineDebugSettings debugSupport;

  // The first configuration whose name equals the active name exactly.
  const GameEngineBuildConfiguration* GetActiveConfiguration() const;
  const GameEngineBuildConfiguration* activeConfiguration() const {
    return GetActiveConfiguration();
  }

  // The template as the game uses it (or what a test put in its place).
  // Absent, with a log line saying why, when the file is missing or damaged.
  static std::optional<GameEngineBuildSettings> Load();
  static std::optional<GameEngineBuildSettings> LoadFile(const std::filesystem::path& file,
                                                         const std::string& activeName);
  // A property-list document's text; `source` names it in the log lines.
  static std::optional<GameEngineBuildSettings> Parse(std::string_view documentText,
                                                      const std::string& activeName,
                                                      const std::string& source);

  // The name this build was made with (or the one a test chose).
  static std::string ActiveConfigurationName();
  static std::filesystem::path TemplatePath();
  // A usable key text: exactly 32 printable ASCII characters.
  static bool IsKeyText(std::string_view key);

  // Tests: use these settings (or this file and name) instead of the template.
  static void ReplaceForTests(GameEngineBuildSettings settings);
  static void ReplaceFileForTests(const std::filesystem::path& file, const std::string& activeName);
  static void RestoreForTests();
};
