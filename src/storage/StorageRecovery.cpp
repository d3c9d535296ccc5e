#include "storage/StorageRecovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "storage/DateTime.h"

namespace StorageRecovery {
namespace {
constexpr const char* kTag = "GameEngineStorage: ";

// "2026-03-01T12:00:00.0000000Z" -> "20260301T120000Z": sorts by time, no colons.
std::string UtcStamp() {
  std::string stamp;
  for (char c : DateTime::Now().ToRoundTripUtc().substr(0, 19))
    if (c != '-' && c != ':') stamp += c;
  return stamp + "Z";
}

void RemoveOldCopies(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".unreadable-";
  std::vector<std::filesystem::path> copies;
  std::error_code ec;
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
    if (it->is_regular_file(ec) || it->is_symlink(ec)) copies.push_back(it->path());
  }
  if (copies.size() <= static_cast<std::size_t>(kKeptUnreadable)) return;
  // Oldest first: by the stamp, then by the "-N" of a second that was taken.
  auto order = [&](const std::filesystem::path& p) {
    const std::string rest = p.filename().string().substr(prefix.size());
    const std::size_t dash = rest.find('-');
    const int n = dash == std::string::npos ? 1 : std::atoi(rest.c_str() + dash + 1);
    return std::make_pair(rest.substr(0, dash), n);
  };
  std::sort(copies.begin(), copies.end(),
            [&](const auto& a, const auto& b) { return order(a) < order(b); });
  for (std::size_t i = 0; i + kKeptUnreadable < copies.size(); ++i) {
    if (::unlink(copies[i].c_str()) == 0)
      Log::Info(std::string(kTag) + "removed the old unreadable copy " + copies[i].string());
  }
}

Outcome Untouchable(const std::filesystem::path& file, std::string reason, const std::string& why) {
  Outcome o;
  o.kind = Outcome::Kind::Untouchable;
  o.reason = std::move(reason);
  Log::Error(std::string(kTag) + "the save " + file.string() + " cannot be read (" + o.reason +
             ") and is left as it is (" + why + "); nothing will be saved this run");
  o.notice = "Your saved game " + file.string() + " could not be read (" + o.reason +
             ") and could not be put aside (" + why +
             "). It is left as it is, and nothing will be saved until the game is started again.";
  return o;
}
}  // namespace

std::string SetAsideName(const std::string& fileName, const std::string& utcStamp, int attempt) {
  std::string name = fileName + ".unreadable-" + utcStamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

Outcome LoadOrSetAside(GameEnginePropertyList& table, const std::filesystem::path& file,
                       const std::optional<std::string>& key) {
  table.clear();
  struct stat st;
  if (::lstat(file.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) {
      table.LoadFromFile(file, key);  // logs "File not found"
      return {};
    }
    return Untouchable(file, std::strerror(err), "it cannot even be looked at");
  }
  const bool link = S_ISLNK(st.st_mode);
  // Never opened when it is not a regular file: a pipe or a device could hang or harm.
  if (::stat(file.c_str(), &st) != 0)
    return Untouchable(file, link ? "it is a symbolic link to nothing" : std::strerror(errno),
                       "only files are moved aside");
  if (!S_ISREG(st.st_mode))
    return Untouchable(file,
                       S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a file",
                       "only files are moved aside");

  std::string reason;
  if (table.LoadFromFile(file, key, &reason)) return {Outcome::Kind::Read, {}, {}, {}};

  // A link is renamed itself: its target stays where it is, untouched.
  const std::string stamp = UtcStamp();
  const std::filesystem::path dir = file.parent_path();
  int err = 0;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::filesystem::path aside =
        dir / SetAsideName(file.filename().string(), stamp, attempt);
    if (FileOps::Current().RenameNoReplace(file.c_str(), aside.c_str()) == 0) {
      Outcome o;
      o.kind = Outcome::Kind::SetAside;
      o.reason = reason;
      o.keptAs = aside;
      Log::Error(std::string(kTag) + "the save " + file.string() + " cannot be read (" + reason +
                 "); it is kept as " + aside.string() + " and the game starts with a new one");
      o.notice = "Your saved game could not be read (" + reason + "). It has been kept as " +
                 aside.string() + ", and the game starts with a new one.";
      RemoveOldCopies(file);
      return o;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  return Untouchable(file, reason, std::string("renaming failed: ") + std::strerror(err));
}

}  // namespace StorageRecovery
