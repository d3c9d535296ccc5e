#pragma once
// dynamic_cast of a component to T, remembering which dynamic types fail:
// a failed cast walks the class tree comparing type names, and the UI and the
// match ask every object's components for their types many times a frame.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

template <class T, class C>
T* ComponentCast(C* c) {
  if (!c) return nullptr;
  // Per thread, per T: dynamic types seen and whether they cast. A full table
  // falls back to the plain cast.
  struct Slot {
    const std::type_info* type;
    bool casts;
  };
  constexpr std::size_t kSlots = 64;
  static thread_local Slot slots[kSlots];
  const std::type_info* type = &typeid(*c);
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t n = 0; n < kSlots; ++n, i = (i + 1) % kSlots) {
    Slot& s = slots[i];
    if (s.type == type) return s.casts ? dynamic_cast<T*>(c) : nullptr;
    if (!s.type) {
      T* t = dynamic_cast<T*>(c);
      s = {type, t != nullptr};
      return t;
    }
  }
  return dynamic_cast<T*>(c);
}
