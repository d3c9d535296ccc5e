/*
 * Checks an address, then passes it to the replacement opener if one is set, otherwise to a
 * spawned xdg-open. For xdg-open, true means the process started, not that a page appeared.
 */
#include "menus/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/io/Log.h"

extern char** environ;

namespace {
std::function<bool(const std::string&)>& Override() {
  static std::function<bool(const std::string&)> f;
  return f;
}

bool Spawn(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands the address on and ends; reaped aside, not in the frame.
  std::thread([pid] {
    int status = 0;
    // Without this wait the ended child would remain as a zombie process.
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
}  // namespace

namespace LinkOpener {
bool IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme) return false;
  const std::size_t rest = url.find("://") + 3;
  if (url.size() <= rest) return false;
  // Unsigned, because bytes above 0x7f could be negative as plain char and be refused as control
  // characters.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

bool Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("LinkOpener: not an http or https address, not opened");
    return false;
  }
  const bool ok = Override() ? Override()(url) : Spawn(url);
  if (!ok) Log::Warning("LinkOpener: xdg-open could not be started");
  return ok;
}

void SetOpenerForTests(std::function<bool(const std::string&)> opener) {
  Override() = std::move(opener);
}
}  // namespace LinkOpener
