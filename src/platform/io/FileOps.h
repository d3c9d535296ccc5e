#pragma once
// The file operations the game uses for writing, behind an interface so that
// tests can inject failures (a full disk, a failing fsync or rename).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class FileOps {
 public:
  virtual ~FileOps() = default;
  // POSIX-like: return -1 and set errno on failure.
  virtual int Open(const char* path, int flags, int mode);
  virtual long Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  // Renames only when `to` does not exist (EEXIST otherwise), even on file
  // systems without RENAME_NOREPLACE.
  virtual int RenameNoReplace(const char* from, const char* to);

  // The operations in use; tests swap in their own with ScopedFileOps.
  static FileOps& Current();
  static void SetCurrent(FileOps* ops);  // nullptr restores the real ones
};

class ScopedFileOps {
 public:
  explicit ScopedFileOps(FileOps& ops) { FileOps::SetCurrent(&ops); }
  ~ScopedFileOps() { FileOps::SetCurrent(nullptr); }
};

namespace Files {
// The game's files hold the player's progress and name: only the account reads them.
constexpr int kPrivateFileMode = 0600;
constexpr int kPrivateDirectoryMode = 0700;

// Replaces `path` atomically: a temporary file with a fresh name (created
// O_EXCL | O_NOFOLLOW, mode 0600) in the same directory is written whole and
// fsynced, renamed over the target, and the directory is fsynced. A symbolic
// link is replaced through its target and stays a link; a link to nothing or
// anything but a regular file is refused. On any failure the old file stays
// as it was, the temporary file is removed, `error` (if given) says why, and
// false is returned.
bool AtomicReplace(const std::filesystem::path& path, std::string_view data,
                   std::string* error = nullptr);
// Removes the temporary files an interrupted AtomicReplace of `path` left
// behind; returns how many. Call it before anything writes `path` this run.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// Reads a whole regular file; nullopt when it is missing, unreadable, not a
// regular file (never blocks on a pipe or device) or larger than maxBytes.
std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                   std::size_t maxBytes = 64u << 20, std::string* error = nullptr);

bool Exists(const std::filesystem::path& path);
bool Remove(const std::filesystem::path& path);
// Creates the directory and its missing parents (each 0700); true when it
// exists afterwards. Existing folders keep their modes.
bool EnsureDirectory(const std::filesystem::path& dir);
}  // namespace Files
