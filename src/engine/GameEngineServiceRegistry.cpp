/*
 * Keeps one shared list of named creation functions and runs those of a span of slots.
 * Registration only appends or replaces; the order is worked out by Entries, whose sorted copy
 * CreateRange walks.
 */
#include "engine/GameEngineServiceRegistry.h"

#include <algorithm>

#include "platform/io/Log.h"

namespace {
struct State {
  std::vector<GameEngineServiceRegistry::Entry> entries;
  long nextSequence = 0;
};
State& Registry() {
  static State s;
  return s;
}
}  // namespace

bool GameEngineServiceRegistry::Register(GameEngineServiceSlot slot, std::string name,
                                         CreateFn create) {
  if (name.empty() || !create) {
    Log::Error("GameEngineServiceRegistry: a service needs a name and a creation function");
    return false;
  }
  State& s = Registry();
  for (Entry& e : s.entries)
    if (e.name == name) {
      // The sequence number is left alone: if A and B share a slot and A is registered again
      // there, A still runs before B.
      e.slot = slot;
      e.create = std::move(create);
      return true;
    }
  s.entries.push_back({slot, std::move(name), std::move(create), s.nextSequence++});
  return true;
}

bool GameEngineServiceRegistry::Unregister(const std::string& name) {
  return std::erase_if(Registry().entries, [&](const Entry& e) { return e.name == name; }) > 0;
}

bool GameEngineServiceRegistry::IsRegistered(const std::string& name) {
  const auto& entries = Registry().entries;
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& e) { return e.name == name; });
}

std::vector<GameEngineServiceRegistry::Entry> GameEngineServiceRegistry::Entries() {
  std::vector<Entry> out = Registry().entries;
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    return a.sequence < b.sequence;
  });
  return out;
}

// Both ends are included. The list is taken once, so a service registered by a creation step is
// not run by this call, only by a later one whose range covers its slot.
void GameEngineServiceRegistry::CreateRange(GameEngineServiceSlot first,
                                            GameEngineServiceSlot last) {
  // A copy: a creation step may register further services.
  for (const Entry& e : Entries())
    if (e.slot >= first && e.slot <= last) e.create();
}
