/*
 * Leads the back button and the cancel key to one handler, which clicks and asks the menu manager
 * to go back.
 */
#include "menus/MenuComingSoon.h"

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAudio.h"

void MenuComingSoon::Awake() {
  Menu::Awake();
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  // The key must work whichever element has the selection, not just when this object is selected.
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
}

void MenuComingSoon::OnBackClicked() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  if (GameEngineMenuManager* m = manager()) m->BackMenu();
}
