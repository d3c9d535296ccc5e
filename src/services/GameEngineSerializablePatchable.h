#pragma once
// A field whose value the patch may override: `defaultValue` unless the
// patch holds a convertible value at the "/"-separated path `patchString`.
// Read once, then kept, and evaluated again after every patch download.
// GameEngineSerializablePatchableBool and ...Int are its two kinds.
#include <string>

template <class T>
class GameEngineSerializablePatchable {
 public:
  T defaultValue{};
  std::string patchString;

  GameEngineSerializablePatchable() = default;
  GameEngineSerializablePatchable(T def, std::string path)
      : defaultValue(def), patchString(std::move(path)) {}
  // Copies take the authored fields only; each copy subscribes on its own.
  GameEngineSerializablePatchable(const GameEngineSerializablePatchable& o)
      : defaultValue(o.defaultValue), patchString(o.patchString) {}
  GameEngineSerializablePatchable& operator=(const GameEngineSerializablePatchable& o) {
    defaultValue = o.defaultValue;
    patchString = o.patchString;
    if (initialized) Evaluate();
    return *this;
  }
  // Leaves the patch's listeners, so no download reaches a field that is gone.
  ~GameEngineSerializablePatchable();

  T value();
  bool isInitialized() const { return initialized; }

 private:
  void Evaluate();
  T cached{};
  bool initialized = false;
  int subscription = 0;
};

extern template class GameEngineSerializablePatchable<bool>;
extern template class GameEngineSerializablePatchable<int>;
