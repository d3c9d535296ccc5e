/*
 * Keeps one font per face, weight and size step, and asks the installed provider only when a
 * combination is first wanted. Replacing the provider or resetting destroys the fonts, so a
 * pointer from Get must not be kept across either.
 */
#include "platform/ui/UiFont.h"

#include <map>
#include <tuple>

namespace {
constexpr int kSizes[] = {24, 48, 96};

struct Fonts {
  UiFonts::Provider provider;
  std::map<std::tuple<int, bool, int>, std::unique_ptr<UiFont>> made;
  std::map<std::tuple<int, bool, int>, bool> failed;
};
Fonts& State() {
  static Fonts f;
  return f;
}
}  // namespace

namespace UiFonts {
void SetProvider(Provider provider) {
  State().provider = std::move(provider);
  State().made.clear();
  State().failed.clear();
}

bool HasProvider() {
  return static_cast<bool>(State().provider);
}

UiFont* Get(Text::Face face, bool bold, float pixelSize) {
  Fonts& f = State();
  if (!f.provider) return nullptr;
  int size = kSizes[std::size(kSizes) - 1];
  // The sizes ascend, so the first fit is the smallest: 30 picks 48, while 120 fits none and keeps
  // 96.
  for (int s : kSizes)
    if (s >= pixelSize) {
      size = s;
      break;
    }
  auto key = std::make_tuple(static_cast<int>(face), bold, size);
  if (auto it = f.made.find(key); it != f.made.end()) return it->second.get();
  if (f.failed.count(key)) return nullptr;
  std::unique_ptr<UiFont> font = f.provider(face, bold, size);
  if (!font) {
    // Refusals are remembered too, so a missing font does not call the provider again for each
    // text.
    f.failed[key] = true;
    return nullptr;
  }
  return (f.made[key] = std::move(font)).get();
}

void Reset() {
  State().made.clear();
  State().failed.clear();
}
}  // namespace UiFonts
