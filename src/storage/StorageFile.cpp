#include "storage/StorageFile.h"

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"

namespace StorageFile {

bool WriteAtomically(const std::filesystem::path& path, std::string_view data, std::string* error) {
  std::string why;
  std::filesystem::path dir = path.parent_path();
  if (!dir.empty() && !Files::EnsureDirectory(dir)) {
    why = "cannot create the directory " + dir.string();
  } else if (Files::AtomicReplace(path, data, &why)) {
    return true;
  }
  Log::Error("GameEngineStorage: failed to save " + path.string() + " (" + why + ")");
  if (error) *error = why;
  return false;
}

}  // namespace StorageFile
