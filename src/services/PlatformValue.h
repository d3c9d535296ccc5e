#pragma once
// A field authored once per platform; the build selects its own entry:
// `amazon` on the Amazon target, `linux` on the desktop, `android` on every
// other target. The entries of the other platforms are authored data this
// build does not select.
//
// PlatformSpecificBool / Int / String (with the editor override, and for text
// a fallback) and their PlatformSpecificEditor... variants build on it.
#include <string>

#include "engine/NorvellaneBuildTarget.h"

namespace PlatformSpecific {
// The build target of the active configuration (Android when there is none).
NorvellaneBuildTarget ActiveTarget();
// Whether the game runs inside the editor (never in this engine; tests set it).
bool InsideEditor();
void SetInsideEditorForTests(bool inside);
}  // namespace PlatformSpecific

template <class T>
struct PlatformSpecificValue {
  T iOS{};
  T android{};
  T amazon{};
  T webGL{};
  T macOS{};
  T windows{};
  T xboxOne{};
  T linux{};

  // The entry of this build's target.
  const T& selected() const { return EntryOf(*this); }
  T get() const { return selected(); }
  void set(T v) { EntryOf(*this) = std::move(v); }

 private:
  template <class Self>
  static auto& EntryOf(Self& self) {
    switch (PlatformSpecific::ActiveTarget()) {
      case NorvellaneBuildTarget::Amazon:
        return self.amazon;
      case NorvellaneBuildTarget::Linux:
        return self.linux;
      default:
        return self.android;
    }
  }
};

// The editor override shared by the three main kinds.
template <class T>
struct PlatformSpecificOverridable : PlatformSpecificValue<T> {
  bool overrideInsideEditor = false;
  T overrideInsideEditorValue{};

  T get() const {
    if (overrideInsideEditor && PlatformSpecific::InsideEditor()) return overrideInsideEditorValue;
    return this->selected();
  }
};
