#include "storage/GameEngineStorage.h"

#include <limits>
#include <vector>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "storage/StorageFile.h"
#include "storage/StorageSettings.h"

namespace {
#ifdef __ANDROID__
// Older versions kept the file below the app's private folder.
constexpr const char* kApplicationIdentifier = "com.brasquell.game";
#endif
}  // namespace

std::filesystem::path GameEngineStorage::GetInternalStoragePath(std::string_view fileName) {
  return Paths::DataDir() / std::filesystem::path(std::string(fileName));
}

std::filesystem::path GameEngineStorage::GetAbsoluteStoragePath(std::string_view fileName) {
  return GetInternalStoragePath(fileName);
}

std::filesystem::path GameEngineStorage::GetAbsoluteExistingStoragePath(std::string_view fileName) {
  const std::string name(fileName);
  std::vector<std::filesystem::path> candidates{GetInternalStoragePath(fileName)};
#ifdef __ANDROID__
  const std::string base = std::string("/data/data/") + kApplicationIdentifier;
  candidates.push_back(base + "/files/" + name);
  candidates.push_back(base + "/" + name);
#endif
  candidates.push_back(Paths::DataDir() / name);
  for (const auto& p : candidates)
    if (Files::Exists(p)) return p;
  return candidates.front();
}

bool GameEngineStorage::WriteToFileAtomically(const std::filesystem::path& path,
                                              std::string_view data) {
  return StorageFile::WriteAtomically(path, data);
}

std::int32_t GameEngineStorage::playedSeconds() const {
  std::int64_t total =
      static_cast<std::int64_t>(lastPlayedSeconds) + DateTime::Now().SecondsSince(startDate);
  if (total > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return total < 0 ? 0 : static_cast<std::int32_t>(total);
}

bool GameEngineStorage::Save() {
  return plist.SaveToFile(GetInternalStoragePath(storageFileName),
                          StorageSettings::StorageKeyText());
}

bool GameEngineStorage::Save(bool setPlayTime) {
  if (setPlayTime) plist.setInt("PlayTimeSeconds", playedSeconds());
  return Save();
}

void GameEngineStorage::Initialize() {
  storageFileName = kStorageFileName;
  plist = GameEnginePropertyList();
  // A missing or unreadable file leaves the table empty or partly filled.
  plist.LoadFromFile(GetAbsoluteExistingStoragePath(storageFileName),
                     StorageSettings::StorageKeyText());

  std::int32_t starts = plist.addInt("StartCount", 1);
  Log::Info("GameEngineStorage: app start count is " + std::to_string(starts));

  const DateTime now = DateTime::Now();
  if (plist.getString("LastPlayedVersion").empty()) {
    plist.setString("LastPlayedVersion", "0.0");
    plist.setDate("InstallDate", now);
  }
  const std::string oldVersion = plist.getString("LastPlayedVersion");
  const std::string gameVersion = StorageSettings::GameVersion();
  if (gameVersion != oldVersion) {
    Log::Info("GameEngineStorage: Version upgrade from " + oldVersion + " to " + gameVersion);
    plist.setString("LastPlayedVersion", gameVersion);
    plist.setDate("InstallVersionDate", now);
    StorageSettings::ResetAskToRateApp();
  }
  if (!plist.Contains("InstallDate")) plist.setDate("InstallDate", now);
  if (!plist.Contains("InstallVersionDate")) plist.setDate("InstallVersionDate", now);

  installVersionDate = plist.getDate("InstallVersionDate", DateTime::MinValue());
  installDate = plist.getDate("InstallDate", DateTime::MinValue());
  startDate = now;
  lastPlayedSeconds = std::max(0, plist.getInt("PlayTimeSeconds", 0));

  Log::Info("GameEngineStorage: install date " + installDate.ToLocalText());
  Log::Info("GameEngineStorage: install version date " + installVersionDate.ToLocalText());
  Log::Info("GameEngineStorage: start date " + startDate.ToLocalText());
  Log::Info("GameEngineStorage: played seconds " + std::to_string(lastPlayedSeconds));

  Save();
}

void GameEngineStorage::OnApplicationPause(bool paused) {
  if (paused) Save(true);
}

void GameEngineStorage::OnApplicationQuit() {
  Save(true);
  GameEngineSingleton<GameEngineStorage>::OnApplicationQuit();
}
