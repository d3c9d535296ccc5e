#pragma once
// Base of every menu: a full-screen panel that opens and closes through its
// animator ("IsOpen", "DidOpen", states "Open" and "Closed"), managed by the
// scene's GameEngineMenuManager. Callbacks, in the order a menu hears them:
//   OnMenuShow (shown by the manager) -> OnMenuOpen (opening starts)
//   -> OnMenuOpened (opening played once) -> OnMenuClose (closing starts)
//   -> OnMenuClosed (closing over: hidden)
// and, around a menu pushed over this one, OnMenuPush, OnMenuPushed, then
// OnMenuPop, OnMenuPoped.
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

class Animator;
class CanvasGroup;
class GameEngineMenuManager;

class GameEngineMenu : public Component {
 public:
  Animator* _animator = nullptr;
  CanvasGroup* _canvasGroup = nullptr;
  float openDelayTime = 0.0f;              // seconds, when no other delay is given
  GameEngineMenu* previousMenu = nullptr;  // where BackMenu returns to
  bool dontShowNewsFeed = false;
  std::string location;  // the engine's location once opened; empty leaves it
  GameObject* initialSelectedElement = nullptr;
  GameObject* lastSelectedElement = nullptr;  // the focus while covered
  bool menuPopedInThisFrame = false;

  // Asked to show when a menu has opened (unless dontShowNewsFeed); and
  // whether it is showing now, which keeps key handlers off the menus.
  static inline std::function<void()> showNewsFeed;
  static inline std::function<bool()> newsFeedShowing;

  // The animation parameter "IsOpen"; false without an animator.
  bool IsOpen() const;
  // Switches the animator on when the value changes, then sets "IsOpen".
  void SetIsOpen(bool value);
  void DisableMenuAnimator();
  // Hooks for events placed in the animations ("MenuAnimationBegin" / "End").
  void MenuAnimationBegin();
  void MenuAnimationEnd();

  virtual void OnMenuOpen();
  virtual void OnMenuOpened();
  virtual void OnMenuClose();
  virtual void OnMenuClosed();
  virtual void OnMenuShow() {}
  virtual void OnMenuPop() {}
  virtual void OnMenuPoped();
  virtual void OnMenuPush();
  virtual void OnMenuPushed() {}

  // Makes the object visible for the manager. A menu first woken by this is
  // not hidden again by its creation step.
  void MakeVisible();
  // The menu's manager: the scene's "MenuManager".
  GameEngineMenuManager* manager() const;
  // Whether a menu pushed over this one covers it now.
  bool IsCovered() const;

  // Creation: finds (or makes) the animator and the panel group, hides the
  // object, fades it out and stretches it over its parent.
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnMessage(std::string_view message) override;

 protected:
  // The element named `name` below the menu (or its component T), else nullptr.
  GameObject* Element(std::string_view name) const;
  template <class T>
  T* Element(std::string_view name) const {
    GameObject* o = Element(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  bool showing_ = false;
};
