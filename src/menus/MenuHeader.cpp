/*
 * Wires the options button of the header bar and keeps the leaderboards button hidden. A press
 * shows the loading overlay and opens the options menu only after a delay, with opening_ blocking
 * further presses meanwhile. The listener added in Awake captures this object, so OnDestroy has to
 * remove it.
 */
#include "menus/MenuHeader.h"

#include "engine/GameEngine.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuButtonGameMode.h"
#include "menus/MenuManager.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAppConfig.h"
#include "services/GameEngineAudio.h"

void MenuHeader::Awake() {
  GameEngine::Instance();
  if (!buttonLeaderboards) buttonLeaderboards = gameObject()->FindDescendant("buttonLeaderboards");
  if (GameObject* o = gameObject()->FindDescendant("buttonOptions"))
    if (auto* b = o->GetComponent<Button>()) b->onClick.push_back([this] { OnMenuOptions(); });
  subscription_ = GameEngineAppConfig::AddDownloadedListener([this] { UpdateHeader(); });
  UpdateHeader();
}

void MenuHeader::OnDestroy() {
  // Zero is a valid subscription; -1 means none, so a second call removes nothing.
  if (subscription_ >= 0) GameEngineAppConfig::RemoveDownloadedListener(subscription_);
  subscription_ = -1;
}

void MenuHeader::UpdateHeader() {
  if (buttonLeaderboards) buttonLeaderboards->SetActive(false);
}

void MenuHeader::OnGameCenterClicked() {}

void MenuHeader::OnMenuOptions() {
  if (opening_) return;  // a second press while the overlay shows
  // A dialog is asking: the options would take its place and lose the way back.
  if (MenuManager* m = MenuManager::Get(); m && !m->popMenus.empty()) return;
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  opening_ = true;
  if (LoadingScreen) {
    LoadingScreen->SetActive(true);
    LoadingScreen->SetAsLastSibling();
  }
  InvokeRealtime(
      [this] {
        // The flag and overlay are reset whether or not the menu opens. The conditions are tested
        // again because a dialog may have appeared, or the options menu become current, during the
        // delay.
        opening_ = false;
        if (LoadingScreen) LoadingScreen->SetActive(false);
        MenuManager* m = MenuManager::Get();
        if (m && menuOptions && m->CurrentMenu != menuOptions && m->popMenus.empty())
          m->ShowMenu(menuOptions, true, -1);
      },
      MenuButtonGameMode::OverlayDelay());
}
