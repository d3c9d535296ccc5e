#include "menus/MenuButtonGameMode.h"

#include "competitions/SeasonManager.h"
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
