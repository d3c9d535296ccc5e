/*
 * Wires a menu entry's button to its OnClicked and gives derived entries a shared delayed way to
 * open a menu.
 */
#include "menus/MenuButtonGameMode.h"

#include "competitions/SeasonManager.h"
#include "engine/GameEngine.h"
#include "menus/MenuManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"

void MenuButtonGameMode::Start() {
  playerProfile = PlayerProfile::Instance();
  menuManager = MenuManager::Get();
  button = gameObject()->GetComponent<Button>();
  if (button)
    button->onClick.push_back([this] {
      // The hint on the game-mode menu has done its job once a mode was picked.
      SeasonManager::saveValue(SeasonManager::StorageKey::GameModeFingerShownNew, 1);
      OnClicked();
    });
}

float MenuButtonGameMode::OverlayDelay() {
  const GameConfiguration* c = GameEngine::gameConfiguration();
  // Without a configuration the delay is the default of a fresh GameConfiguration.
  return c ? c->menuOverlayDelay : GameConfiguration{}.menuOverlayDelay;
}

void MenuButtonGameMode::OpenAfterOverlay(GameModeDefinition* mode, GameObject* overlay,
                                          GameEngineMenu* menu) {
  if (playerProfile) playerProfile->selectedGameModeDefinition = mode;
  if (overlay) {
    overlay->SetActive(true);
    overlay->SetAsLastSibling();
  }
  // The callback keeps raw pointers, so the mode, overlay and menu must outlive the delay.
  InvokeRealtime(
      [this, mode, overlay, menu] {
        if (overlay) overlay->SetActive(false);
        // Written a second time so that a selection changed during the delay does not win; it must
        // precede ShowMenu, so the menu opens with this mode selected.
        if (playerProfile) playerProfile->selectedGameModeDefinition = mode;
        if (menuManager && menu) menuManager->ShowMenu(menu, true, -1);
      },
      OverlayDelay());
}
