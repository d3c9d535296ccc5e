/*
 * Carries one menu panel from hidden to open and back. Awake ties the animator's floats to the
 * panel's opacity and height, SetIsOpen flips the animator's bool, and the animator's state
 * behaviours call back into the OnMenu methods, which switch input, focus and visibility. Input
 * stays off during both animations and comes on in OnMenuOpened. The manager calls the push and
 * pop hooks, which park the navigation and focus of a covered menu and bring them back.
 */
#include "menus/GameEngineMenu.h"

#include <algorithm>

#include "control/GameEngineInput.h"
#include "engine/GameEngine.h"
#include "menus/GameEngineFocusable.h"
#include "menus/GameEngineMenuAnimation.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

void GameEngineMenu::Awake() {
  _animator = GetComponent<Animator>();
  if (!_animator) _animator = gameObject()->AddComponent<Animator>();
  if (!_animator->controller()) _animator->setController(GameEngineMenuAnimation::Controller());
  // Menus animate in real time: the pause menu opens while the match stands still.
  _animator->updateMode = Animator::UpdateMode::UnscaledTime;
  _canvasGroup = GetComponent<CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<CanvasGroup>();
  auto* rect = GetComponent<RectTransform>();
  if (!rect) rect = gameObject()->AddComponent<RectTransform>();
  // The curves reach the panel through these two bindings alone; the slide writes an absolute y,
  // which fits because the panel rests at y 0.
  _animator->BindFloat(GameEngineMenuAnimation::kAlpha, [this](float a) {
    if (_canvasGroup) _canvasGroup->alpha = a;
  });
  _animator->BindFloat(GameEngineMenuAnimation::kSlide,
                       [rect](float y) { rect->anchoredPosition.y = y; });

  // The same state as the Hidden clip holds, so nothing flashes before the animator first runs.
  _canvasGroup->alpha = 0.0f;
  _canvasGroup->interactable = false;
  _canvasGroup->blocksRaycasts = false;
  // Anchors at opposite corners with no extra size make the panel follow its parent's size.
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  rect->anchoredPosition = {0.0f, 0.0f};
  if (!showing_) gameObject()->SetActive(false);
}

// The flag has to be up before the activation, since a first activation can run Awake inside that
// call and Awake reads it.
void GameEngineMenu::MakeVisible() {
  showing_ = true;
  gameObject()->SetActive(true);
  showing_ = false;
}

bool GameEngineMenu::IsOpen() const {
  return _animator && _animator->GetBool(GameEngineMenuAnimation::kIsOpen);
}

void GameEngineMenu::SetIsOpen(bool value) {
  if (!_animator) return;
  // OnMenuOpened leaves the animator switched off, so without this a later close would set the
  // bool and never play. An unchanged value leaves it off.
  if (_animator->GetBool(GameEngineMenuAnimation::kIsOpen) != value) _animator->setEnabled(true);
  _animator->SetBool(GameEngineMenuAnimation::kIsOpen, value);
  // Shown but not opened yet (its opening was delayed, or it is replaced in the
  // frame it was shown): there is nothing to animate, so it closes at once
  // instead of staying shown and transparent.
  if (!value && gameObject()->activeSelf() &&
      _animator->IsInState(GameEngineMenuAnimation::kHidden)) {
    // Called directly because the controller has no way from Hidden to Closed, so the closing
    // behaviour would never make these calls.
    OnMenuClose();
    OnMenuClosed();
  }
}

void GameEngineMenu::DisableMenuAnimator() {
  if (_animator) _animator->setEnabled(false);
}

void GameEngineMenu::MenuAnimationBegin() {
  if (!_animator) return;
  if (_animator->IsInState(GameEngineMenuAnimation::kOpen))
    OnMenuOpen();
  else if (_animator->IsInState(GameEngineMenuAnimation::kClosed))
    OnMenuClosed();
}

void GameEngineMenu::MenuAnimationEnd() {
  if (!_animator) return;
  if (_animator->IsInState(GameEngineMenuAnimation::kClosed))
    OnMenuClose();
  else if (_animator->IsInState(GameEngineMenuAnimation::kOpen))
    OnMenuOpened();
}

void GameEngineMenu::OnMessage(std::string_view message) {
  if (message == "MenuAnimationBegin")
    MenuAnimationBegin();
  else if (message == "MenuAnimationEnd")
    MenuAnimationEnd();
}

// Input stays off while the panel fades in, so a half-visible button can't be pressed; the focus
// is placed already now.
void GameEngineMenu::OnMenuOpen() {
  if (_canvasGroup) {
    _canvasGroup->interactable = false;
    _canvasGroup->blocksRaycasts = false;
  }
  if (GameEngineInput* in = GameEngineInput::Instance()) in->SelectObject_(initialSelectedElement);
  if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

void GameEngineMenu::OnMenuOpened() {
  // Put off through a zero delay because this call comes from within the animator's own state
  // update. Once off, the animator leaves opacity and position alone until SetIsOpen wakes it.
  InvokeRealtime([this] { DisableMenuAnimator(); }, 0.0f);
  if (!location.empty())
    if (GameEngine* engine = GameEngine::Instance()) engine->location = location;
  if (!dontShowNewsFeed && showNewsFeed) showNewsFeed();
  // A menu covered while it was still opening stays closed to input until
  // it is uncovered.
  if (_canvasGroup && !IsCovered()) {
    _canvasGroup->interactable = true;
    _canvasGroup->blocksRaycasts = true;
  }
}

// Leaves the opacity alone: the closing clip still has to fade it.
void GameEngineMenu::OnMenuClose() {
  if (!_canvasGroup) return;
  _canvasGroup->interactable = false;
  _canvasGroup->blocksRaycasts = false;
}

void GameEngineMenu::OnMenuClosed() {
  gameObject()->SetActive(false);
  if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

// Must run before the pushed menu opens, because opening moves the focus and the old one would be
// lost. Navigation is set to None so that the focus can't wander into the covered menu; inactive
// elements are included, as they may be shown later. Each push needs its pop before the next one,
// or None would be saved over the real setting.
void GameEngineMenu::OnMenuPush() {
  if (GameEngineInput* in = GameEngineInput::Instance())
    lastSelectedElement = in->currentSelectedGameObject();
  for (GameEngineFocusable* f : gameObject()->GetComponentsInChildren<GameEngineFocusable>(true))
    if (auto* s = f->GetComponent<Selectable>()) {
      f->savedNavigation = s->navigation;
      s->navigation = Selectable::Navigation::None;
    }
}

// Undoes OnMenuPush, navigation first, so the element that regains the focus can already be left
// again.
void GameEngineMenu::OnMenuPoped() {
  for (GameEngineFocusable* f : gameObject()->GetComponentsInChildren<GameEngineFocusable>(true))
    if (auto* s = f->GetComponent<Selectable>()) s->navigation = f->savedNavigation;
  if (lastSelectedElement)
    if (GameEngineInput* in = GameEngineInput::Instance()) in->SelectObject_(lastSelectedElement);
  menuPopedInThisFrame = true;
}

// Ends the mark set by OnMenuPoped, which therefore lasts from the pop to this menu's next
// LateUpdate.
void GameEngineMenu::LateUpdate() {
  menuPopedInThisFrame = false;
}

GameEngineMenuManager* GameEngineMenu::manager() const {
  return GameEngineMenuManager::globalMenuManager();
}

bool GameEngineMenu::IsCovered() const {
  GameEngineMenuManager* m = manager();
  return m && std::find(m->popMenus.begin(), m->popMenus.end(), this) != m->popMenus.end();
}

// The manager and other menus hold plain pointers to this menu, which would dangle if they were
// not dropped here.
void GameEngineMenu::OnDestroy() {
  if (GameEngineMenuManager* m = manager()) m->Forget(this);
}

GameObject* GameEngineMenu::Element(std::string_view name) const {
  return gameObject()->FindDescendant(name);
}
