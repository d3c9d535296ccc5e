#pragma once
// The storage service: the one persistent table of the game, `plist`, loaded
// from "gameData.plist" in the game's data directory when the service is
// created, and written (enciphered with the storage key) at the end of
// start-up, with the play time when the app is paused or quits, and whenever
// another part calls Save() after a change that must survive.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/GameEngineSingleton.h"
#include "storage/DateTime.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/StorageRecovery.h"

class GameEngineStorage : public GameEngineSingleton<GameEngineStorage> {
 public:
  static constexpr const char* kStorageFileName = "gameData.plist";

  std::string storageFileName;  // empty until the service is created
  GameEnginePropertyList plist;
  DateTime installVersionDate;
  DateTime installDate;
  DateTime startDate;
  std::int32_t lastPlayedSeconds = 0;  // stored by earlier runs, never negative
  // What start-up found of the save file. Its notice (what happened, where the
  // old file is) went to the player once through StorageSettings::ShowNotification.
  StorageRecovery::Outcome startupOutcome;
  // True when start-up found a save it must not write over (not a regular
  // file, or unreadable and impossible to rename): Save() then writes nothing.
  bool savingDisabled = false;

  // lastPlayedSeconds plus the whole seconds since startDate (capped at the 32-bit maximum).
  std::int32_t playedSeconds() const;

  // Writes plist to the internal path, enciphered. True when the file now
  // holds the table; a failed save is logged and notified, and the previous
  // file stays.
  bool Save();
  // With setPlayTime, first stores playedSeconds under "PlayTimeSeconds".
  bool Save(bool setPlayTime);

  // The game's data directory joined with fileName (on Linux both the
  // internal files directory and the persistent data directory).
  static std::filesystem::path GetInternalStoragePath(std::string_view fileName);
  static std::filesystem::path GetAbsoluteStoragePath(std::string_view fileName);
  // Where an earlier version may have left the file; the internal path when nowhere.
  static std::filesystem::path GetAbsoluteExistingStoragePath(std::string_view fileName);
  // Replaces a file through a temporary one (fsynced, renamed, directory
  // fsynced); logs "failed to save <path>" and returns false on failure.
  static bool WriteToFileAtomically(const std::filesystem::path& path, std::string_view data);

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void Initialize() override;

 private:
  bool savingDisabledLogged_ = false;
};
