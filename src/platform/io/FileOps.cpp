#include "platform/io/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace {
FileOps gRealOps;
FileOps* gCurrent = nullptr;

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
}  // namespace

int FileOps::Open(const char* path, int flags, int mode) { return ::open(path, flags, mode); }
long FileOps::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::Unlink(const char* path) { return ::unlink(path); }

FileOps& FileOps::Current() { return gCurrent ? *gCurrent : gRealOps; }
void FileOps::SetCurrent(FileOps* ops) { gCurrent = ops; }

namespace Files {

bool AtomicReplace(const std::filesystem::path& path, std::string_view data, std::string* error) {
  FileOps& ops = FileOps::Current();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  static std::mt19937 suffixRng{std::random_device{}()};
  std::filesystem::path tmp =
      dir / ("." + path.filename().string() + ".tmp" + std::to_string(suffixRng() % 1000000));

  int fd = ops.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrnoText("cannot create temporary file"));

  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    long n = ops.Write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string why = n < 0 ? ErrnoText("write failed") : std::string("write failed: no progress");
      ops.Close(fd);
      ops.Unlink(tmp.c_str());
      return fail(why);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ops.Fsync(fd) != 0) {
    std::string why = ErrnoText("fsync failed");
    ops.Close(fd);
    ops.Unlink(tmp.c_str());
    return fail(why);
  }
  if (ops.Close(fd) != 0) {
    std::string why = ErrnoText("close failed");
    ops.Unlink(tmp.c_str());
    return fail(why);
  }
  if (ops.Rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = ErrnoText("rename failed");
    ops.Unlink(tmp.c_str());
    return fail(why);
  }
  // The rename is only durable once the directory entry is on disk.
  int dfd = ops.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd >= 0) {
    ops.Fsync(dfd);
    ops.Close(dfd);
  }
  return true;
}

std::optional<std::string> ReadAll(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (error) *error = ec.message();
    return std::nullopt;
  }
  if (size > maxBytes) {
    if (error) *error = "file too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open file";
    return std::nullopt;
  }
  std::string out(static_cast<std::size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    if (error) *error = "short read";
    return std::nullopt;
  }
  return out;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Remove(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

bool EnsureDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace Files
