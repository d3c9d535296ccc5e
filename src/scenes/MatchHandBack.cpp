/*
 * Brings a demonstration match back to the menu, on a cancel press or once its statistics have
 * stood long enough. Update decides this every frame until BackToMenu marks the scene as being
 * left. The wait runs on unscaled time and starts over whenever its conditions lapse.
 */
#include "scenes/MatchHandBack.h"

#include "control/GameEngineInput.h"
#include "match/Game.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/MenuSeasonDone.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"

MatchHandBack* MatchHandBack::Attach() {
  // Repeated calls share one component per world, so no second timer runs.
  if (auto* existing = World::current()->FindObjectOfType<MatchHandBack>()) return existing;
  return GameObject::Create("MatchHandBack")->AddComponent<MatchHandBack>();
}

void MatchHandBack::Update() {
  if (leaving_) return;
  GameObject* g = GameObject::Find("Game");
  Game* game = g ? g->GetComponent<Game>() : nullptr;
  PlayerProfile* pp = PlayerProfile::Instance();
  if (pp && pp->demo) {
    GameEngineInput* in = GameEngineInput::Instance();
    bool cancel = Input::GetKeyDown(Key::Escape);
    for (int player = 0; in && player < 4 && !cancel; ++player)
      cancel = in->GetButtonDown(GameEngineInput::kUICancel, player);
    if (cancel) {
      Log::Info("MatchHandBack: demonstration left");
      BackToMenu();
      return;
    }
  }
  // A player leaves the statistics with "Back to menu"; a demonstration has
  // nobody to press it, so it goes back by itself a while after its end.
  if (!pp || !pp->demo || !game || game->endMatch < 3) {
    afterEnd_ = 0.0f;
    return;
  }
  if (GameEngineMenuManager* m = GameEngineMenuManager::globalMenuManager())
    if (dynamic_cast<MenuSeasonDone*>(m->CurrentMenu)) {
      // The season dialog holds the wait at zero, so the full time runs after it closes.
      afterEnd_ = 0.0f;
      return;
    }
  afterEnd_ += Time::unscaledDeltaTime();
  if (afterEnd_ > kStatisticsSeconds) BackToMenu();
}

void MatchHandBack::BackToMenu() {
  // Set before loading so that later updates ask for no second load; a failed load clears it and
  // the next update can try again.
  leaving_ = true;
  Time::setTimeScale(1.0f);
  if (!SceneManager::LoadScene(AppScenes::kMenu)) {
    Log::Error("MatchHandBack: the menu scene cannot be loaded");
    leaving_ = false;
  }
}
