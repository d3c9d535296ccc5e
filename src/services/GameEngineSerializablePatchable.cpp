#include "services/GameEngineSerializablePatchable.h"

#include <optional>

#include "services/GameEnginePatch.h"

// A boolean as is, a number when not 0, "True"/"False" in any letter case.
namespace {
std::optional<bool> Convert(const PropertyListValue& v, bool*) {
  return v.ToBool();
}

// A number (reals rounded to the nearest, halves to even) or a decimal text.
std::optional<int> Convert(const PropertyListValue& v, int*) {
  if (v.kind() == PropertyListValue::Kind::Bool) return std::nullopt;
  return v.ToInt32();
}
}  // namespace

template <class T>
GameEngineSerializablePatchable<T>::~GameEngineSerializablePatchable() {
  if (subscription) GameEnginePatch::RemoveDownloadedListener(subscription);
}

template <class T>
T GameEngineSerializablePatchable<T>::value() {
  if (!initialized) {
    initialized = true;
    subscription = GameEnginePatch::AddDownloadedListener([this] { Evaluate(); });
    Evaluate();
  }
  return cached;
}

template <class T>
void GameEngineSerializablePatchable<T>::Evaluate() {
  cached = defaultValue;
  GameEnginePatch* patch = GameEnginePatch::Instance();
  if (!patch) return;
  if (const PropertyListValue* v = patch->plist.GetValueForPath(patchString))
    if (auto converted = Convert(*v, static_cast<T*>(nullptr))) cached = *converted;
}

template class GameEngineSerializablePatchable<bool>;
template class GameEngineSerializablePatchable<int>;
