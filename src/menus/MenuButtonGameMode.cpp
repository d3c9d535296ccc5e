#include "menus/MenuButtonGameMode.h"

#include "menus/MenuManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"

void MenuButtonGameMode::Start() {
  playerProfile = PlayerProfile::Instance();
  menuManager = MenuManager::Get();
  button = gameObject()->GetComponent<Button>();
  if (button) button->onClick.push_back([this] { OnClicked(); });
}
