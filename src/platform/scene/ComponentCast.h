#pragma once
// dynamic_cast of a component to T, remembered per dynamic type: a cast walks
// the class tree comparing type names, and the UI and the match ask every
// object's components for their types many times a frame. Within one dynamic
// type the T part always sits at the same distance from the Component part.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

template <class T, class C>
T* ComponentCast(C* c) {
  if (!c) return nullptr;
  // Per thread, per T: dynamic types seen and where their T part lies. A full
  // table falls back to the plain cast.
  struct Slot {
    const std::type_info* type;
    std::ptrdiff_t offset;
    bool casts;
  };
  constexpr std::size_t kSlots = 64;
  static thread_local Slot slots[kSlots];
  const std::type_info* type = &typeid(*c);
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t n = 0; n < kSlots; ++n, i = (i + 1) % kSlots) {
    Slot& s = slots[i];
    if (s.type == type)
      return s.casts ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
    if (!s.type) {
      T* t = dynamic_cast<T*>(c);
      s = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
      return t;
    }
  }
  return dynamic_cast<T*>(c);
}
