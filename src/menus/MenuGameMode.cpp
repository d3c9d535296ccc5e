/*
 * Wires the back button and the cancel key to one handler that returns to menuMain, and resets
 * state shared with matches each time the menu opens: the menu to return to is forgotten and the
 * menus' music comes back. Back needs both menuManager, fetched in Awake, and menuMain; without
 * either it only clicks.
 */
#include "menus/MenuGameMode.h"

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

void MenuGameMode::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
}

void MenuGameMode::OnMenuOpen() {
  Menu::OnMenuOpen();
  if (PlayerProfile* pp = PlayerProfile::Instance()) pp->returnToMenuAfterGame.clear();
  GameEngineAudio* audio = GameEngineAudio::Instance();
  AudioSource* music = audio ? audio->audioSourceBackground : nullptr;
  // A track that is already the right one is left alone, so it does not start over. The clip is
  // replaced before the stop and play.
  if (music && audioClipStandard && music->clip != audioClipStandard) {
    music->clip = audioClipStandard;
    audio->StopBackgroundMusic();
    audio->PlayBackgroundMusic();
  }
}

void MenuGameMode::OnBackClicked() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  if (menuManager && menuMain) menuManager->ShowMenu(menuMain, true, -1);
}

void MenuGameMode::OnOptionsClicked() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}
