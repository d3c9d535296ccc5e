/*
 * Replaces files so that a reader finds either the whole old content or the whole new one, and
 * reads them back under a size limit. AtomicReplace does its file work through the current FileOps
 * object, which by default forwards to the POSIX calls; reading, clean-up and the directory
 * helpers call the system directly. AtomicReplace and RemoveStaleTemporaries share the same target
 * resolution and name prefix, which is how the clean-up finds what an interrupted write left.
 * Changing one side of that naming breaks the other.
 */
#include "platform/io/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {
FileOps gRealOps;
// Null means gRealOps. The object is not owned and must outlive its use here. There is no lock, so
// swap it only while no other thread is writing.
FileOps* gCurrent = nullptr;

// The default argument reads errno at the moment of the call, so call this before any clean-up
// that could change errno.
std::string ErrnoText(const char* what, int err = errno) {
  return std::string(what) + ": " + std::strerror(err);
}

// "<dir>/.<name>.tmp-<pid>-<n><random>": unique per process and call, and
// recognisable by RemoveStaleTemporaries.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp";
}

// For saves/a.dat, process 4242 and the first call, this gives something like
// saves/.a.dat.tmp-4242-0-123456. The atomic counter separates calls within a process, and the
// random part separates runs that get the same process id.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 rng{std::random_device{}()};
  // A bare file name has an empty parent, which stands for the current directory.
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  return dir / (TemporaryPrefix(target) + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++) + "-" + std::to_string(rng() % 1000000));
}

// Where the bytes for `path` go: a symbolic link is replaced through its
// target, so the link stays a link. Fails for a link to nothing and for
// anything that is not a regular file.
bool ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target,
                   std::string& why) {
  target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    // A file that does not exist yet is a valid target: the write will create it.
    if (errno == ENOENT) return true;
    why = ErrnoText("cannot look at the file");
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    // Follows the whole chain of links, and fails when it ends nowhere or loops.
    std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (ec) {
      why = "it is a symbolic link to a file that cannot be reached (" + ec.message() + ")";
      return false;
    }
    target = resolved;
    // Refills st, so that the regular-file check below judges the link's target and not the link.
    if (::stat(target.c_str(), &st) != 0) {
      why = ErrnoText("cannot look at the link's target");
      return false;
    }
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return false;
  }
  return true;
}
}  // namespace

int FileOps::Open(const char* path, int flags, int mode) {
  return ::open(path, flags, mode);
}
long FileOps::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
int FileOps::Fsync(int fd) {
  return ::fsync(fd);
}
int FileOps::Close(int fd) {
  return ::close(fd);
}
int FileOps::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}
int FileOps::Unlink(const char* path) {
  return ::unlink(path);
}
int FileOps::RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS mean the file system or kernel lacks this kind of rename. Any other error,
  // such as EEXIST, is the real answer and goes back to the caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A hard link never replaces either.
  if (::link(from, to) != 0) return -1;
  // For a moment the file has both names. If the old one cannot be removed, the new one is taken
  // back, so the caller sees a failed rename.
  if (::unlink(from) != 0) {
    const int err = errno;
    ::unlink(to);
    // The second unlink may have changed errno, and the caller needs the first error.
    errno = err;
    return -1;
  }
  return 0;
}

FileOps& FileOps::Current() {
  return gCurrent ? *gCurrent : gRealOps;
}
void FileOps::SetCurrent(FileOps* ops) {
  gCurrent = ops;
}

namespace Files {

bool AtomicReplace(const std::filesystem::path& path, std::string_view data, std::string* error) {
  FileOps& ops = FileOps::Current();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::filesystem::path target;
  std::string why;
  // From here on target is used instead of path. The temporary file is made beside it because a
  // rename cannot cross file systems.
  if (!ResolveTarget(path, target, why)) return fail(why);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";

  // A fresh name, never an existing file or link: nobody can point it elsewhere.
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmp = TemporaryName(target);
    fd = ops.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  kPrivateFileMode);
    // Only a name that is already taken is worth another try. Other errors would come back with
    // each new name.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(ErrnoText("cannot create temporary file"));

  const char* p = data.data();
  std::size_t left = data.size();
  // A write may take only part of the data: if 4 of 10 bytes go out, the next round starts at byte
  // 4 with 6 left. Empty data skips the loop and produces an empty file.
  while (left > 0) {
    long n = ops.Write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure, since retrying it could loop forever. The message is built before
    // the clean-up, which may change errno.
    if (n <= 0) {
      std::string w = n < 0 ? ErrnoText("write failed") : std::string("write failed: no progress");
      ops.Close(fd);
      ops.Unlink(tmp.c_str());
      return fail(w);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (ops.Fsync(fd) != 0) {
    std::string w = ErrnoText("fsync failed");
    ops.Close(fd);
    ops.Unlink(tmp.c_str());
    return fail(w);
  }
  // Close can report a late write error, so the old file is not replaced until it has succeeded.
  // The descriptor is not closed a second time.
  if (ops.Close(fd) != 0) {
    std::string w = ErrnoText("close failed");
    ops.Unlink(tmp.c_str());
    return fail(w);
  }
  if (ops.Rename(tmp.c_str(), target.c_str()) != 0) {
    std::string w = ErrnoText("rename failed");
    ops.Unlink(tmp.c_str());
    return fail(w);
  }
  // The rename is only durable once the directory entry is on disk.
  int dfd = ops.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  // Trouble in this step is not reported: the new content is already in place, and false would
  // promise that the old file is still there.
  if (dfd >= 0) {
    ops.Fsync(dfd);
    ops.Close(dfd);
  }
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
  std::filesystem::path target;
  std::string why;
  // If the path cannot be resolved, for example because its link is broken, the search runs beside
  // the path itself.
  if (!ResolveTarget(path, target, why)) target = path;
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  const std::string prefix = TemporaryPrefix(target);
  const std::string plain = target.filename().string() + ".tmp";
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For a.dat this accepts names that start with .a.dat.tmp, and the exact name a.dat.tmp.
    if (name.rfind(prefix, 0) != 0 && name != plain) continue;
    // Only files and links: never follow a link, never enter a directory.
    if (!it->is_regular_file(ec) && !it->is_symlink(ec)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::string> ReadAll(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Non-blocking, so that a pipe or a device in place of the file cannot hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  // Type and size are taken from the open descriptor, so they describe the very file that is read,
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  // Checked before memory is reserved. A file of exactly maxBytes is accepted.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail("file too large");
  std::string out(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // The size is fixed by now: bytes appended later are not read, and a file that shrinks ends in
  // "short read". An empty file returns an empty string, not nullopt.
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) return fail("short read");
    got += static_cast<std::size_t>(n);
  }
  return out;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Remove(const std::filesystem::path& path) {
  std::error_code ec;
  // False covers both a missing file and a failed removal.
  return std::filesystem::remove(path, ec);
}

bool EnsureDirectory(const std::filesystem::path& dir) {
  if (dir.empty()) return false;
  // Each missing folder is made private; existing ones are left as they are.
  // Errors show in the final check.
  std::filesystem::path partial;
  // For a/b/c this tries a, then a/b, then a/b/c. Folders that exist make mkdir fail harmlessly.
  for (const auto& part : dir) {
    partial /= part;
    ::mkdir(partial.c_str(), kPrivateDirectoryMode);
  }
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace Files
