/*
 * Each frame the handler first asks whether its element and menu allow firing, then polls its
 * actions for any player, and on a hit plays the click sound and runs the callbacks.
 */
#include "control/GameEngineKeyHandler.h"

#include <algorithm>

#include "control/GameEngineInput.h"
#include "engine/GameEngine.h"
#include "platform/input/Input.h"

bool GameEngineKeyHandler::MayFire() const {
  GameEngineInput* in = GameEngineInput::Instance();
  if (!in) return false;
  if (onlyIfSelected && !in->IsObjectSelected(gameObject(), false)) return false;
  if (menuState && (onlyIfMenuIsInteractable || onlyIfMenuIsTopLevel)) {
    const MenuState m = menuState(*gameObject());
    if (m.found) {
      // A menu that takes no input blocks firing even when only onlyIfMenuIsTopLevel is set.
      if (!m.interactable) return false;
      if (onlyIfMenuIsTopLevel && !m.topLevel) return false;
      if (onlyIfMenuIsInteractable && m.openedThisFrame) return false;
    }
  }
  return true;
}

void GameEngineKeyHandler::Update() {
  if (keys.empty() || !MayFire()) return;
  GameEngineInput* in = GameEngineInput::Instance();
  bool fire = std::any_of(keys.begin(), keys.end(),
                          [&](const std::string& k) { return in->GetButtonDown(k, -1); });
  // Without keyboard maps the device's back key still cancels.
  if (!fire && !in->hasKeyboard() &&
      std::find(keys.begin(), keys.end(), GameEngineInput::kUICancel) != keys.end())
    fire = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::AppBack);
  if (!fire) return;
  if (clickSound && playClick) playClick();
  // The callbacks run from a copy, so one that changes onKeyDown cannot invalidate this loop.
  auto handlers = onKeyDown;
  for (auto& h : handlers) h();
}
