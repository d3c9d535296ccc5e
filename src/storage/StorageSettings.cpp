#include "storage/StorageSettings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/io/Log.h"

namespace {
StorageSettings::Providers gProviders;
// Notices given before anything could show them, for the first handler.
std::vector<std::string> gPending;
constexpr std::size_t kMaxPending = 8;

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

namespace {
int gFailedSaves = 0;
}  // namespace

void NoteFailedSave() {
  ++gFailedSaves;
}

int FailedSaves() {
  return gFailedSaves;
}

void ShowNotification(std::string_view text) {
  if (gProviders.showNotification) {
    gProviders.showNotification(text);
    return;
  }
  Log::Warning("GameEngineStorage: notification: " + std::string(text));
  if (gPending.size() < kMaxPending &&
      std::find(gPending.begin(), gPending.end(), text) == gPending.end())
    gPending.emplace_back(text);
}

std::vector<std::string> TakePendingNotifications() {
  return std::exchange(gPending, {});
}

void SetProviders(Providers providers) {
  gProviders = std::move(providers);
  if (!gProviders.showNotification) return;
  for (const std::string& text : TakePendingNotifications()) gProviders.showNotification(text);
}

}  // namespace StorageSettings
