/*
 * Gives the dialog classes their shared steps as free functions that keep no state. Instantiate
 * checks for a menu manager and the template before it makes anything, and the button helpers
 * accept missing parts, so a template may leave some out.
 */
#include "menus/DialogSupport.h"

#include "menus/GameEngineMenu.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAudio.h"

namespace DialogSupport {
GameObject* Instantiate(const std::string& templateName, const char* who) {
  GameEngineMenuManager* manager = GameEngineMenuManager::globalMenuManager();
  if (!manager) {
    Log::Error(std::string(who) + ": no menu manager in this scene");
    return nullptr;
  }
  if (!Templates::Exists(templateName)) {
    Log::Error(std::string(who) + ": no template named " + templateName);
    return nullptr;
  }
  GameObject* o = Templates::Instantiate(templateName);
  if (!o) return nullptr;
  o->SetParent(manager->menuRoot(), false);
  // Not woken yet (a template built switched off): woken now, with its whole
  // tree; its creation step hides it again.
  auto* menu = o->GetComponent<GameEngineMenu>();
  // A menu that has no _animator yet is taken as not woken; one that has woken stays hidden.
  if (menu && !menu->_animator && !o->activeSelf()) o->SetActive(true);
  return o;
}

Button* ButtonOf(GameObject* panel, GameObject* image) {
  if (image)
    if (auto* b = image->GetComponent<Button>()) return b;
  return panel ? panel->GetComponentInChildren<Button>(true) : nullptr;
}

void Bind(Button* button, std::function<void()> handler) {
  // The button lives below its dialog: they go together.
  if (button) button->onClick.push_back(std::move(handler));
}

void Press(GameEngineMenu& dialog, bool close, const std::function<void()>& callback) {
  GameEngineMenuManager* manager = dialog.manager();
  if (!manager || manager->CurrentMenu != &dialog) return;
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  // The dialog must not be touched after this line, as popping may destroy it. The callback comes
  // last so that a menu it pushes lands in front and is not the one popped.
  if (close) manager->PopMenu();
  if (callback) callback();
}

GameObject* DefaultFocus(Button* right, Button* middle, Button* left) {
  // A button below a hidden panel is passed over too.
  for (Button* b : {right, middle, left})
    if (b && b->gameObject()->activeInHierarchy()) return b->gameObject();
  return nullptr;
}
}  // namespace DialogSupport
