#include "platform/util/SharedLibrary.h"

#include <dlfcn.h>

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& soname, std::string* why) {
  void* h = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    if (why) *why = std::string("cannot load ") + soname + ": " + dlerror();
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(h, soname));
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
