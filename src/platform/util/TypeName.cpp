/*
 * Demangles a type's name through the C++ ABI, or returns the raw name when demangling fails.
 */
#include "platform/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> n(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                           std::free);
  return status == 0 && n ? std::string(n.get()) : std::string(type.name());
}
