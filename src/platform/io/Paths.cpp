#include "platform/io/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#ifndef BRASQUELL_SOURCE_DATA_DIR
#define BRASQUELL_SOURCE_DATA_DIR "data"
#endif

#ifndef BRASQUELL_INSTALL_DATA_DIR
#define BRASQUELL_INSTALL_DATA_DIR ""
#endif

namespace {
std::optional<std::filesystem::path> gOverride;
std::optional<std::filesystem::path> gAssetOverride;

// Without $HOME the account's home comes from the password database, never a
// shared folder such as /tmp where others could read or plant the files.
std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found && found->pw_dir && found->pw_dir[0] == '/') return found->pw_dir;
  // An account without a home: saving fails loudly instead of going somewhere shared.
  return "/nonexistent";
}

std::filesystem::path Xdg(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  // XDG says relative values are to be ignored.
  if (v && *v && v[0] == '/') return std::filesystem::path(v) / "brasquell";
  return Home() / fallback / "brasquell";
}
}  // namespace

namespace Paths {

void SetDataDirOverride(const std::filesystem::path& dir) {
  gOverride = dir;
}
void ClearDataDirOverride() {
  gOverride.reset();
}

std::filesystem::path DataDir() {
  return gOverride ? *gOverride : Xdg("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ConfigDir() {
  return gOverride ? *gOverride / "config" : Xdg("XDG_CONFIG_HOME", ".config");
}

void SetAssetDirOverride(const std::filesystem::path& dir) {
  gAssetOverride = dir;
}
void ClearAssetDirOverride() {
  gAssetOverride.reset();
}

std::filesystem::path AssetDir() {
  if (gAssetOverride) return *gAssetOverride;
  if (const char* env = std::getenv("BRASQUELL_ASSET_DIR"); env && *env) return env;
  std::error_code ec;
  // An installed game finds its data beside its executable wherever the tree was
  // moved; a build in the checkout uses the checkout's data; a binary copied
  // elsewhere falls back to the prefix it was configured for.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto installed = exe.parent_path().parent_path() / "share" / "brasquell";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  if (std::filesystem::is_directory(BRASQUELL_SOURCE_DATA_DIR, ec))
    return BRASQUELL_SOURCE_DATA_DIR;
  const std::filesystem::path prefix = BRASQUELL_INSTALL_DATA_DIR;
  if (!prefix.empty() && std::filesystem::is_directory(prefix, ec)) return prefix;
  return BRASQUELL_SOURCE_DATA_DIR;
}

}  // namespace Paths
