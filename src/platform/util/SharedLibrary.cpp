/*
 * Wraps the dlopen handle of a library so that destroying the object closes it, and works out
 * where the game's own modules may be. ModuleCandidates lists the paths in order and OpenFirst
 * loads from that list. Functions bound from a library are valid only while it stays open.
 */
#include "platform/util/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <vector>

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& soname, std::string* why) {
  // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
  // the library's names from resolving symbols in others.
  void* h = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    if (why) *why = std::string("cannot load ") + soname + ": " + dlerror();
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(h, soname));
}

const SharedLibrary* SharedLibrary::KeepForProcess(std::unique_ptr<SharedLibrary> lib) {
  // Never destroyed: closing a library while atexit handlers may still call it is worse
  // than leaving it to the process's end.
  static std::mutex mutex;
  static auto* kept = new std::vector<SharedLibrary*>();
  std::lock_guard<std::mutex> lock(mutex);
  // release() hands ownership to the list, so the destructor, and with it dlclose, does not run.
  kept->push_back(lib.release());
  return kept->back();
}

SharedLibrary::~SharedLibrary() {
  dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name, std::string* why) const {
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p && why) *why = soname_ + " has no " + name;
  return p;
}

std::vector<std::filesystem::path> SharedLibrary::ModuleCandidates(const char* envVar,
                                                                   const char* file,
                                                                   const char* built) {
  // A set variable has no fallback; an empty one counts as unset.
  if (const char* env = std::getenv(envVar); env && *env) return {env};
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    out.push_back(exe.parent_path() / file);
    // For /opt/g/bin/app this starts from /opt/g.
    out.push_back(exe.parent_path().parent_path() / BRASQUELL_INSTALL_LIBDIR / "brasquell" / file);
  }
  out.emplace_back(built);
  out.push_back(std::filesystem::path(BRASQUELL_INSTALL_FULL_LIBDIR) / "brasquell" / file);
  return out;
}

std::unique_ptr<SharedLibrary> SharedLibrary::OpenFirst(
    const std::vector<std::filesystem::path>& candidates, const char* what, std::string* why) {
  std::error_code ec;
  // The first regular file decides: if it fails to load, its error is returned and later
  // candidates are not tried. Passing ec makes an unreadable path count as absent instead of
  // throwing.
  for (const auto& c : candidates)
    if (std::filesystem::is_regular_file(c, ec)) return Open(c.string(), why);
  if (why) {
    *why = std::string("no ") + what + ": " +
           (candidates.empty() ? std::string("nowhere to look")
                               : candidates[0].filename().string() + " is not in ");
    for (std::size_t i = 0; i < candidates.size(); ++i)
      *why += (i ? ", " : "") + candidates[i].parent_path().string();
  }
  return nullptr;
}
