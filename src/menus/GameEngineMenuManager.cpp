/*
 * Decides which menu is in front. ShowMenu swaps the front menu and may record a back link for
 * BackMenu, while PushMenu keeps the old one visible on a stack until PopMenu; both open the new
 * menu through OpenMenu. The manager also gives key handlers the state of an element's menu. It
 * holds plain pointers, so a dying menu must go through Forget.
 */
#include "menus/GameEngineMenuManager.h"

#include <algorithm>

#include "control/GameEngineKeyHandler.h"
#include "menus/GameEngineMenu.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace {
// What key handlers need to know of the menu an element belongs to.
GameEngineKeyHandler::MenuState MenuStateOf(const GameObject& element) {
  GameEngineKeyHandler::MenuState s;
  GameEngineMenu* menu = element.GetComponentInParent<GameEngineMenu>();
  if (!menu) return s;
  s.found = true;
  // A menu without a canvas group counts as interactable.
  s.interactable = !menu->_canvasGroup || menu->_canvasGroup->interactable;
  GameEngineMenuManager* m = GameEngineMenuManager::globalMenuManager();
  const bool newsFeed = GameEngineMenu::newsFeedShowing && GameEngineMenu::newsFeedShowing();
  s.topLevel = m && m->CurrentMenu == menu && !newsFeed;
  // The key that closed a dialog must not act on the menu below as well.
  s.openedThisFrame = menu->menuPopedInThisFrame;
  return s;
}
}  // namespace

GameEngineMenuManager* GameEngineMenuManager::globalMenuManager() {
  World* w = World::current();
  GameObject* o = w ? w->Find(kObjectName) : nullptr;
  // An object already marked destroyed may still be found by name, so it is ruled out here.
  return o && !o->isDestroyed() ? o->GetComponent<GameEngineMenuManager>() : nullptr;
}

void GameEngineMenuManager::Awake() {
  GameEngineKeyHandler::menuState = &MenuStateOf;
}

void GameEngineMenuManager::Start() {
  popMenus.clear();
  if (intialMenu) ShowMenu(intialMenu, true, initalMenuOpenDelayTime);
}

void GameEngineMenuManager::ShowMenu(GameEngineMenu* menu, bool setPrevious,
                                     float overrideOpenMenuTime) {
  // Also keeps a menu from becoming its own back link.
  if (menu == CurrentMenu) return;
  GameEngineMenu* before = CurrentMenu;
  if (before) before->SetIsOpen(false);
  CurrentMenu = menu;
  // Showing nullptr just closes the front menu and leaves none.
  if (!menu) return;
  // Comes before OpenMenu because a first activation creates the animator, without which SetIsOpen
  // does nothing.
  menu->MakeVisible();
  // BackMenu passes false: going from B back to A keeps A's older link instead of pointing A at B.
  if (setPrevious) menu->previousMenu = before;
  menu->gameObject()->SetAsLastSibling();
  OpenMenu(menu, overrideOpenMenuTime);
  menu->OnMenuShow();
}

void GameEngineMenuManager::OpenMenu(GameEngineMenu* menu, float overrideOpenMenuTime) {
  if (!menu) return;
  // With an own delay of 0.5, an override of -1 waits 0.5 s, while 0 opens at once.
  const float delay = overrideOpenMenuTime == -1.0f ? menu->openDelayTime : overrideOpenMenuTime;
  if (delay != 0.0f)
    InvokeRealtime([this] { DelayedOpenMenu(); }, delay);
  else
    menu->SetIsOpen(true);
}

void GameEngineMenuManager::DelayedOpenMenu() {
  // Reads the front menu now instead of capturing it, as the menu that asked may have been
  // replaced or destroyed during the delay.
  if (CurrentMenu) CurrentMenu->SetIsOpen(true);
}

void GameEngineMenuManager::BackMenu() {
  if (!CurrentMenu) {
    Log::Warning("GameEngineMenuManager: back without a current menu");
    return;
  }
  ShowMenu(CurrentMenu->previousMenu, false, -1.0f);
}

void GameEngineMenuManager::PushMenu(GameEngineMenu* menu) {
  if (!menu || menu == CurrentMenu) return;
  GameEngineMenu* covered = CurrentMenu;
  if (covered) {
    // On the stack before anything else, so IsCovered is already true if the menu finishes opening
    // under the new one.
    popMenus.push_back(covered);
    covered->OnMenuPush();
    if (covered->_canvasGroup) covered->_canvasGroup->interactable = false;
  }
  CurrentMenu = menu;
  menu->MakeVisible();
  // Drops a link left from an earlier ShowMenu; a pushed menu returns through the stack.
  menu->previousMenu = nullptr;
  menu->gameObject()->SetAsLastSibling();
  OpenMenu(menu, -1.0f);
  if (covered) covered->OnMenuPushed();
}

// The covered menu leaves the stack first, so it no longer counts as covered when its hooks run.
// With an empty stack the front menu closes and none follows.
void GameEngineMenuManager::PopMenu() {
  GameEngineMenu* m = nullptr;
  if (!popMenus.empty()) {
    m = popMenus.back();
    popMenus.pop_back();
  }
  if (m) m->OnMenuPop();
  if (CurrentMenu) CurrentMenu->SetIsOpen(false);
  CurrentMenu = m;
  if (!m) return;
  if (m->_canvasGroup) m->_canvasGroup->interactable = true;
  m->OnMenuPoped();
}

GameObject* GameEngineMenuManager::menuRoot() const {
  if (CurrentMenu && CurrentMenu->gameObject()->parent())
    return CurrentMenu->gameObject()->parent();
  return gameObject();
}

void GameEngineMenuManager::Forget(GameEngineMenu* menu) {
  std::erase(popMenus, menu);
  if (CurrentMenu == menu) CurrentMenu = nullptr;
  if (intialMenu == menu) intialMenu = nullptr;
  // Inactive menus are searched too, since closed menus are inactive yet keep their back links.
  for (GameEngineMenu* other : World::current()->FindObjectsOfType<GameEngineMenu>(true))
    if (other->previousMenu == menu) other->previousMenu = nullptr;
}
