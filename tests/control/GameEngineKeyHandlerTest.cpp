/*
 * Checks when a key handler on a button answers a press: whether its object is selected, which
 * action the key belongs to, and what the menu around it allows. The fixture builds a small canvas
 * with one such button and counts the handler's calls and its click sounds. Tap plays a full press
 * and release and returns the calls it caused, so each check is a single number. The menu is
 * imitated by a static hook that returns whatever state the test sets.
 */
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "control/GameEngineKeyHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {
class KeyHandlerFixture : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Fill();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    element = GameObject::Create("Back", canvas);
    element->AddComponent<RectTransform>();
    element->AddComponent<Button>();
    handler = element->AddComponent<GameEngineKeyHandler>();
    handler->keys = {GameEngineInput::kUICancel};
    handler->onKeyDown.push_back([this] { ++fired; });
    handler->clickSound = true;
    GameEngineKeyHandler::playClick = [this] { ++clicks; };
  }
  // Both hooks are static and refer to the fixture or to a test's local variable, so they are
  // cleared before those are gone.
  void TearDown() override {
    GameEngineKeyHandler::menuState = nullptr;
    GameEngineKeyHandler::playClick = nullptr;
    ControlFixture::TearDown();
  }
  // The release gets a frame of its own, or the next tap of the same key would look like a key
  // still held.
  int Tap(Key k) {
    const int before = fired;
    input->state.setKey(k, true);
    Step();
    input->state.setKey(k, false);
    Step();
    return fired - before;
  }
  GameObject* element = nullptr;
  GameEngineKeyHandler* handler = nullptr;
  int fired = 0, clicks = 0;
};
}  // namespace

TEST_F(KeyHandlerFixture, FiresOncePerPressWhileSelected) {
  EXPECT_EQ(Tap(Key::Escape), 0);  // not selected
  in()->Select(element, false);
  EXPECT_EQ(Tap(Key::Escape), 1);
  EXPECT_EQ(Tap(Key::Backspace), 1);
  EXPECT_EQ(Tap(Key::Return), 0);
  // Only the two presses that fired made a sound; the unselected Escape and the Return made none.
  EXPECT_EQ(clicks, 2);
  handler->onlyIfSelected = false;
  in()->Select(nullptr, false);
  EXPECT_EQ(Tap(Key::Escape), 1);
}

TEST_F(KeyHandlerFixture, MenuStateGatesTheHandler) {
  handler->onlyIfSelected = false;
  GameEngineKeyHandler::MenuState state{true, true, true, false};
  // The state is captured by reference, so assigning a new row in the loop is enough to change
  // what the handler is told.
  GameEngineKeyHandler::menuState = [&](const GameObject&) { return state; };
  struct Case {
    const char* what;
    GameEngineKeyHandler::MenuState menu;
    bool interactableSwitch, topLevelSwitch;
    int fires;
  };
  // The interactable switch also covers a menu opened in this frame: turning it off lets the press
  // through. Outside a menu the other flags do not matter, even with both switches on.
  const Case cases[] = {
      {"in front", {true, true, true, false}, true, true, 1},
      {"group not interactable", {true, false, true, false}, true, true, 0},
      {"behind another menu", {true, true, false, false}, true, true, 0},
      {"behind, switch off", {true, true, false, false}, true, false, 1},
      {"opened this frame", {true, true, true, true}, true, true, 0},
      {"opened this frame, switch off", {true, true, true, true}, false, true, 1},
      {"both switches off", {true, false, false, true}, false, false, 1},
      {"not in a menu", {false, false, false, true}, true, true, 1},
  };
  for (const Case& c : cases) {
    state = c.menu;
    handler->onlyIfMenuIsInteractable = c.interactableSwitch;
    handler->onlyIfMenuIsTopLevel = c.topLevelSwitch;
    EXPECT_EQ(Tap(Key::Escape), c.fires) << c.what;
  }
}
