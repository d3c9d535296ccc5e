#pragma once
// What the storage takes from the rest of the game: the key text of the save
// file, the game version, the rate-this-app reset on a version change and the
// user notification of a failed save. The engine service points these at the
// build configuration; until it does, the defaults below apply.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace StorageSettings {
// The key text of the save file: $BRASQUELL_STORAGE_KEY when set, else the
// build configuration's storageFileKey, else the key of earlier builds.
// Never log or print it.
std::string StorageKeyText();
// The build's game version (the program version until a configuration says).
std::string GameVersion();
void ResetAskToRateApp();
// What the player must hear of the storage: a failed save, a save that could
// not be read. Without a handler it goes to the log and waits (each text once)
// for the first handler SetProviders installs.
void ShowNotification(std::string_view text);
// The notices still waiting for a handler, removed from the queue.
std::vector<std::string> TakePendingNotifications();
// Saves that did not reach the disk this run (a notice of a save set aside is
// none); the commands' exit codes are made from it.
void NoteFailedSave();
int FailedSaves();

struct Providers {
  std::function<std::string()> storageFileKey;  // empty result: not configured
  std::function<std::string()> gameVersion;
  std::function<void()> resetAskToRateApp;
  std::function<void(std::string_view)> showNotification;
};
// Replaces the providers; missing members keep the defaults. A notification
// handler first receives the notices that were waiting.
void SetProviders(Providers providers);
}  // namespace StorageSettings
