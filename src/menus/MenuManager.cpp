/*
 * Takes the player from the menus to a match. StartGame closes the calling menu, raises the
 * overlay and schedules LoadGame, which loads the scene or, on failure, brings the caller back.
 * startingGame_ covers the whole delay, so further starts are refused until a failed load clears
 * it. The other methods find menus by object name and play the click sound.
 */
#include "menus/MenuManager.h"

#include "engine/GameEngine.h"
#include "menus/GameEngineMenu.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "services/GameEngineAudio.h"

MenuManager* MenuManager::Get() {
  // A global manager of another class gives nullptr just as a missing one does, so callers have to
  // check.
  return dynamic_cast<MenuManager*>(globalMenuManager());
}

void MenuManager::Awake() {
  GameEngineMenuManager::Awake();
  if (!canvasLoading) canvasLoading = gameObject()->FindDescendant("canvasLoading");
  if (canvasLoading) canvasLoading->SetActive(false);
}

float MenuManager::StartGameDelay() {
  const GameConfiguration* c = GameEngine::gameConfiguration();
  // Without a build configuration a default-constructed one supplies the delay, which keeps the
  // fallback number in one place.
  return c ? c->startGameDelay : GameConfiguration{}.startGameDelay;
}

void MenuManager::StartGame(GameEngineMenu* caller) {
  if (startingGame_) {
    Log::Info("+++ StartGame: a match is already on its way");
    return;
  }
  startingGame_ = true;
  if (caller) {
    caller->OnMenuClose();
    caller->gameObject()->SetActive(false);
  }
  if (canvasLoading) {
    canvasLoading->SetActive(true);
    canvasLoading->SetAsLastSibling();
  }
  // Real time: a menu of a paused match starts the next one too.
  InvokeRealtime([this, caller] { LoadGame(caller); }, StartGameDelay());
}

void MenuManager::LoadGame(GameEngineMenu* caller) {
  if (SceneManager::LoadScene(kGameScene)) return;
  // No match to go to: back to the menu rather than a loading screen for ever.
  Log::Error("MenuManager: the match scene cannot be loaded");
  startingGame_ = false;
  if (canvasLoading) canvasLoading->SetActive(false);
  if (caller && !caller->gameObject()->isDestroyed()) {
    caller->MakeVisible();
    caller->OnMenuOpened();
  }
}

void MenuManager::PlayButtonClickSound(const AudioClipPtr& clip) {
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (!audio) return;
  const AudioClipPtr& c = clip ? clip : ButtonClickSound ? ButtonClickSound : audio->clickSound;
  audio->PlayOneShot(c, true);
}

GameEngineMenu* MenuManager::FindMenu(std::string_view name) const {
  // An empty name is refused before the search. An object without a menu component gives nullptr,
  // the same as no object.
  GameObject* o = name.empty() ? nullptr : gameObject()->FindDescendant(name);
  return o && !o->isDestroyed() ? o->GetComponent<GameEngineMenu>() : nullptr;
}

bool MenuManager::ShowMenuNamed(std::string_view name) {
  GameEngineMenu* menu = FindMenu(name);
  if (!menu) {
    Log::Warning("MenuManager: no menu named '" + std::string(name) + "' in this scene");
    return false;
  }
  ShowMenu(menu, true, -1);
  return true;
}
