/*
 * Loads the build configurations from the template and picks the active one by name. Load returns
 * a test's settings if there are some, otherwise it reads and parses the file, then applies the
 * key overrides from the environment. A failure gives no settings or an empty list, so callers
 * must handle both.
 */
#include "engine/GameEngineBuildSettings.h"

#include <cstdlib>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"

#ifndef BRASQUELL_CONFIGURATION
// Used only when the build does not define the name itself.
#define BRASQUELL_CONFIGURATION "Linux"
#endif

namespace {
// Complete settings win over a replaced file, since Load looks at them first.
struct TestReplacement {
  std::optional<GameEngineBuildSettings> settings;
  std::optional<std::filesystem::path> file;
  std::optional<std::string> activeName;
};
TestReplacement& Replacement() {
  static TestReplacement r;
  return r;
}

// Replaces a key from the environment; false when what is there is unusable.
// The key itself is never logged.
bool ApplyKeyOverride(const char* variable, std::string& key) {
  // An unset variable keeps the template's key. One that is set but empty is rejected, as its
  // length is 0 and not 32.
  const char* value = std::getenv(variable);
  if (!value) return true;
  if (!GameEngineBuildSettings::IsKeyText(value)) {
    Log::Error(std::string("GameEngineBuildSettings: ") + variable +
               " must be 32 printable ASCII characters; the build cannot use it");
    return false;
  }
  key = value;
  return true;
}
}  // namespace

bool GameEngineBuildSettings::IsKeyText(std::string_view key) {
  if (key.size() != 32) return false;
  for (unsigned char c : key)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

const GameEngineBuildConfiguration* GameEngineBuildSettings::GetActiveConfiguration() const {
  // The result points into this object's vector, so it must not outlive the settings or a change
  // to the list.
  for (const auto& c : configurations)
    if (c.configurationName == activeConfigurationName) return &c;
  return nullptr;
}

std::string GameEngineBuildSettings::ActiveConfigurationName() {
  if (Replacement().activeName) return *Replacement().activeName;
  return BRASQUELL_CONFIGURATION;
}

std::filesystem::path GameEngineBuildSettings::TemplatePath() {
  if (Replacement().file) return *Replacement().file;
  return Paths::AssetDir() / "config" / "build-settings.plist";
}

std::optional<GameEngineBuildSettings> GameEngineBuildSettings::Load() {
  // Settings put in by a test skip the environment overrides, which are applied only in LoadFile.
  if (Replacement().settings) return Replacement().settings;
  return LoadFile(TemplatePath(), ActiveConfigurationName());
}

std::optional<GameEngineBuildSettings> GameEngineBuildSettings::LoadFile(
    const std::filesystem::path& file, const std::string& activeName) {
  std::string error;
  auto text = Files::ReadAll(file, 1u << 20, &error);
  if (!text) {
    Log::Error("GameEngineBuildSettings: cannot read " + file.string() + ": " + error);
    return std::nullopt;
  }
  auto settings = Parse(*text, activeName, file.string());
  if (!settings) return std::nullopt;
  // An unusable override leaves no usable configuration rather than a wrong key.
  std::vector<GameEngineBuildConfiguration> usable;
  // The same variables apply to each configuration, so one malformed key drops them all and no
  // active configuration is found. If the storage key fails, the patch key is not looked at.
  for (auto& c : settings->configurations)
    if (ApplyKeyOverride("BRASQUELL_STORAGE_KEY", c.storageFileKey) &&
        ApplyKeyOverride("BRASQUELL_PATCH_CACHE_KEY", c.patchCacheKey))
      usable.push_back(std::move(c));
  settings->configurations = std::move(usable);
  return settings;
}

void GameEngineBuildSettings::ReplaceForTests(GameEngineBuildSettings settings) {
  // Clearing first removes a file left by an earlier replacement. The name is copied before the
  // settings are moved from.
  Replacement() = {};
  Replacement().activeName = settings.activeConfigurationName;
  Replacement().settings = std::move(settings);
}

void GameEngineBuildSettings::ReplaceFileForTests(const std::filesystem::path& file,
                                                  const std::string& activeName) {
  Replacement() = {};
  Replacement().file = file;
  Replacement().activeName = activeName;
}

void GameEngineBuildSettings::RestoreForTests() {
  Replacement() = {};
}
