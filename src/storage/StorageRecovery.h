#pragma once
// Start-up's reading of the save, where a file that does not read is never
// written over: it is renamed to "<name>.unreadable-<UTC time>" (the newest
// few are kept) and the game starts afresh; when it cannot be renamed, or is
// not a regular file at all, it is left alone and nothing is saved this run.
#include <filesystem>
#include <optional>
#include <string>

#include "storage/GameEnginePropertyList.h"

namespace StorageRecovery {
// Set-aside copies kept per save file; older ones are removed.
constexpr int kKeptUnreadable = 3;

struct Outcome {
  enum class Kind {
    Missing,      // no file: a first start
    Read,         // the whole file was read
    SetAside,     // unreadable, renamed to keptAs; the table holds what could be read
    Untouchable,  // unreadable and left in place: it must not be saved over
  };
  Kind kind = Kind::Missing;
  std::string reason;            // why it could not be read (SetAside, Untouchable)
  std::filesystem::path keptAs;  // SetAside
  std::string notice;            // what the player is told; empty for Missing and Read
};

// Loads `file` into `table` (cleared first) and deals with a file that does
// not read as above. Logs what it finds, but shows no notification.
Outcome LoadOrSetAside(GameEnginePropertyList& table, const std::filesystem::path& file,
                       const std::optional<std::string>& key);

// "<name>.unreadable-20260301T120000Z", or with "-2", "-3"... when taken.
std::string SetAsideName(const std::string& fileName, const std::string& utcStamp, int attempt);
}  // namespace StorageRecovery
