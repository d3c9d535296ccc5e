#pragma once
// Replacing a save file: the new bytes go to a temporary file in the same
// directory, which is fsynced and renamed over the target, then the directory
// is fsynced. A failure anywhere leaves the old file as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace StorageFile {
// Creates the directory if needed. On failure logs "failed to save <path>"
// and returns false, with the reason in `error` when given.
bool WriteAtomically(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);
}  // namespace StorageFile
