#pragma once
// Fires a menu element's event when one of its actions goes down for any
// player, while its menu is the one in front.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

class GameEngineKeyHandler : public CloneableComponent<GameEngineKeyHandler> {
 public:
  // What the menu framework tells about the menu an element belongs to.
  struct MenuState {
    bool found = false;        // the element is inside a menu
    bool interactable = true;  // the menu's group takes input
    bool topLevel = true;      // it is the menu manager's current menu, no newsfeed over it
    bool openedThisFrame = false;
  };
  // Set by the menu framework; without it every menu counts as in front.
  static inline std::function<MenuState(const GameObject&)> menuState;
  // The click sound; set by the audio service.
  static inline std::function<void()> playClick;

  std::vector<std::string> keys;
  std::vector<std::function<void()>> onKeyDown;
  bool clickSound = false;
  bool onlyIfSelected = true;
  bool onlyIfMenuIsInteractable = true;
  bool onlyIfMenuIsTopLevel = true;

  void Update() override;
  // Whether the handler may fire now (without looking at the keys).
  bool MayFire() const;
};
