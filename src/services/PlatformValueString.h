#pragma once
#include <string>

#include "services/PlatformValue.h"

struct PlatformSpecificString : PlatformSpecificOverridable<std::string> {
  std::string fallback;

  // An empty result (from the entry or the override) gives `fallback`.
  std::string get() const {
    std::string v = PlatformSpecificOverridable<std::string>::get();
    return v.empty() ? fallback : v;
  }
};
// Without override and fallback.
struct PlatformSpecificEditorString : PlatformSpecificValue<std::string> {};
