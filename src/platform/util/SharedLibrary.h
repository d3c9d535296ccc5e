#pragma once
// A shared library opened at run time, for the ones only some runs need (the
// HTTP client, the sound mixer): linking them would load them, and the dozens
// of libraries they pull in, into every start.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SharedLibrary {
 public:
  // Opens `soname`; nothing plus `why` when it is not installed.
  static std::unique_ptr<SharedLibrary> Open(const std::string& soname, std::string* why);
  // Keeps `lib` open until the process ends (code bound from it may run at
  // exit); a static list holds it, so leak checkers see it reachable.
  static const SharedLibrary* KeepForProcess(std::unique_ptr<SharedLibrary> lib);
  // Where one of the game's own modules (`file`) is looked for, the first
  // file found being the one: $`envVar` alone when set; beside the executable
  // (the build tree); the installed tree's library folder beside its bin/;
  // `built`, this build's (tests and benchmarks run from other folders); the
  // configured prefix.
  static std::vector<std::filesystem::path> ModuleCandidates(const char* envVar, const char* file,
                                                             const char* built);
  // Opens the first of `candidates` that is a file; nothing plus `why` ("no
  // `what`: FILE is not in FOLDERS", or the loader's reason) otherwise.
  static std::unique_ptr<SharedLibrary> OpenFirst(
      const std::vector<std::filesystem::path>& candidates, const char* what, std::string* why);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Points `fn` at the exported function `name`; false (and `why`) when missing.
  template <class Fn>
  bool Bind(Fn& fn, const char* name, std::string* why) const {
    fn = reinterpret_cast<Fn>(Symbol(name, why));
    return fn != nullptr;
  }
  void* Symbol(const char* name, std::string* why) const;
  const std::string& soname() const { return soname_; }

 private:
  SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
  void* handle_;
  std::string soname_;
};
