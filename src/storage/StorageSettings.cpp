#include "storage/StorageSettings.h"

#include <cstdlib>

#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"

namespace {
StorageSettings::Providers gProviders;

// Files written by earlier builds stay readable only with their key; this is
// the value the build configuration carries unless it says otherwise.
constexpr const char* kEarlierBuildsKey = "Qm7,Tz4.Vb8#Lr2/Hx6,Pw9.Nc3#Fd5/";
}  // namespace

namespace StorageSettings {

std::string StorageKeyText() {
  if (const char* env = std::getenv("BRASQUELL_STORAGE_KEY"); env && *env) return env;
  if (gProviders.storageFileKey) {
    std::string configured = gProviders.storageFileKey();
    if (!configured.empty()) return configured;
  }
  return kEarlierBuildsKey;
}

std::string GameVersion() {
  if (gProviders.gameVersion) return gProviders.gameVersion();
  return CommandLine::version();
}

void ResetAskToRateApp() {
  if (gProviders.resetAskToRateApp) gProviders.resetAskToRateApp();
}

void ShowNotification(std::string_view text) {
  if (gProviders.showNotification)
    gProviders.showNotification(text);
  else
    Log::Warning("GameEngineStorage: notification: " + std::string(text));
}

void SetProviders(Providers providers) {
  gProviders = std::move(providers);
}

}  // namespace StorageSettings
