/*
 * Loads the game's table at start-up, brings its start count, version and dates up to date, and
 * writes it back on request. Initialize has to run before a save, because it sets the file name,
 * the table and the savingDisabled flag that Save relies on. The play-time variant, the pause
 * handler and the quit handler all end in the plain Save. lastPlayedSeconds and startDate are
 * fixed once at start-up, and play time is worked out from them anew at each such save.
 */
#include "storage/GameEngineStorage.h"

#include <limits>
#include <vector>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "storage/StorageFile.h"
#include "storage/StorageRecovery.h"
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

// The first candidate that exists wins, so a file at the internal path hides copies in older
// places. With none found the internal path comes back, which gives the caller a usable path on a
// first run.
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
  // Summed in 64 bits so that the cap can be tested before narrowing. Saving the result leaves
  // lastPlayedSeconds alone: with 100 stored, a save 30 seconds into the run writes 130 and one 10
  // seconds later writes 140.
  std::int64_t total =
      static_cast<std::int64_t>(lastPlayedSeconds) + DateTime::Now().SecondsSince(startDate);
  if (total > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  // A clock set back during the run can make the sum negative; it then counts as 0.
  return total < 0 ? 0 : static_cast<std::int32_t>(total);
}

bool GameEngineStorage::Save() {
  if (savingDisabled) {
    // Start-up found a file it must not write over and has told the player.
    (savingDisabledLogged_ ? Log::Debug : Log::Warning)(
        "GameEngineStorage: not saved: the unreadable save file is left as it is this run");
    // Later refusals in this run are logged at debug level, but each one is still reported through
    // NoteFailedSave.
    savingDisabledLogged_ = true;
    StorageSettings::NoteFailedSave();
    return false;
  }
  // The return value of SaveToFile is true even after a failed write, so only this flag can tell
  // the caller whether the file holds the table.
  bool written = false;
  plist.SaveToFile(GetInternalStoragePath(storageFileName), StorageSettings::StorageKeyText(),
                   &written);
  return written;
}

bool GameEngineStorage::Save(bool setPlayTime) {
  if (setPlayTime) plist.setInt("PlayTimeSeconds", playedSeconds());
  return Save();
}

void GameEngineStorage::Initialize() {
  storageFileName = kStorageFileName;
  plist = GameEnginePropertyList();
  savingDisabled = false;
  savingDisabledLogged_ = false;
  const std::filesystem::path internal = GetInternalStoragePath(storageFileName);
  const std::filesystem::path found = GetAbsoluteExistingStoragePath(storageFileName);
  // What an interrupted save of an earlier run left behind.
  if (int n = Files::RemoveStaleTemporaries(internal) +
              (found != internal ? Files::RemoveStaleTemporaries(found) : 0))
    Log::Info("GameEngineStorage: removed " + std::to_string(n) +
              " temporary file(s) of an interrupted save");
  // A missing file leaves the table empty; an unreadable one is set aside (or
  // left alone) and the table holds what could be read of it.
  startupOutcome = StorageRecovery::LoadOrSetAside(plist, found, StorageSettings::StorageKeyText());
  // An untouchable file in an older place does not block saving, because Save writes to the
  // internal path and so cannot overwrite it.
  savingDisabled =
      startupOutcome.kind == StorageRecovery::Outcome::Kind::Untouchable && found == internal;
  if (!startupOutcome.notice.empty()) StorageSettings::ShowNotification(startupOutcome.notice);

  std::int32_t starts = plist.addInt("StartCount", 1);
  Log::Info("GameEngineStorage: app start count is " + std::to_string(starts));

  const DateTime now = DateTime::Now();
  // A table without a version counts as a first start. The placeholder "0.0" then differs from a
  // real game version, so the upgrade branch below runs too and sets InstallVersionDate.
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
  // Covers a table that has a version but lacks one of the dates.
  if (!plist.Contains("InstallDate")) plist.setDate("InstallDate", now);
  if (!plist.Contains("InstallVersionDate")) plist.setDate("InstallVersionDate", now);

  installVersionDate = plist.getDate("InstallVersionDate", DateTime::MinValue());
  installDate = plist.getDate("InstallDate", DateTime::MinValue());
  startDate = now;
  // A negative stored value would break the rule that this field is never negative.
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
