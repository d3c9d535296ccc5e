/*
 * Sways and pulses its object on sine waves until a stored value says the hint has done its work,
 * then switches the object off.
 */
#include "menus/Finger.h"

#include <algorithm>
#include <cmath>

#include "competitions/SeasonManager.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace {
bool AlreadyShown() {
  return SeasonManager::loadValue(SeasonManager::StorageKey::GameModeFingerShownNew) == 1;
}
}  // namespace

void Finger::Start() {
  start = static_cast<float>(Time::time());
  if (AlreadyShown()) gameObject()->SetActive(false);
}

void Finger::Update() {
  if (AlreadyShown()) {
    gameObject()->SetActive(false);
    return;
  }
  const float t = static_cast<float>(Time::time());
  if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition.x = 50.0f * std::sin(4.0f * t);
  // The cosine alone would give 0.85 to 1.15; the clamp flattens the pulse at 0.9 and 1.1.
  const float s = std::clamp(1.0f + 0.15f * std::cos(4.0f * t), 0.9f, 1.1f);
  transform().setLocalScale({s, s, 1.0f});
}
