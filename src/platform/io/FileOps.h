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
// Replaces `path` atomically: a temporary file in the same directory is written
// whole and fsynced, renamed over the target, and the directory is fsynced.
// On any failure the old file stays as it was, the temporary file is removed,
// `error` (if given) says why, and false is returned.
bool AtomicReplace(const std::filesystem::path& path, std::string_view data,
                   std::string* error = nullptr);

// Reads a whole file; nullopt when it is missing, unreadable or larger than maxBytes.
std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                   std::size_t maxBytes = 64u << 20, std::string* error = nullptr);

bool Exists(const std::filesystem::path& path);
bool Remove(const std::filesystem::path& path);
// Creates the directory and its parents; true when it exists afterwards.
bool EnsureDirectory(const std::filesystem::path& dir);
}  // namespace Files
