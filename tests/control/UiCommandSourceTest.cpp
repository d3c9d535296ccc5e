// The UI reads the input service's actions, so rebindings and every
// player's controller reach the menus.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "control/UiCommandSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using GEI = GameEngineInput;

namespace {
// Puts three buttons on a canvas and records what reaches them: clicked collects the names of
// pressed buttons in order, and cancels counts cancel commands. Together with the selected button
// this shows the effect of each input.
class UiActionsTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(in());
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    c->AddComponent<RectTransform>()->Fill();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Two rows: Left Right above, Below under Left.
    left = Add(c, "Left", {-200, 100});
    right = Add(c, "Right", {200, 100});
    below = Add(c, "Below", {-200, -100});
    events->onCancel.push_back([this] { ++cancels; });
    // Moving the focus needs a starting point, so each test begins with Left selected and one
    // frame already run.
    left->Select();
    Step();
  }
  // The click handler keeps the name pointer and not a copy, so callers must pass text that
  // outlives the button, such as a literal.
  Button* Add(GameObject* parent, const char* name, glm::vec2 pos) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = {200, 80};
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.push_back([this, name] { clicked.push_back(name); });
    return b;
  }
  // The second step lets the release be seen; without it, a repeated tap of the same key would
  // look like one long press.
  void Tap(Key k) {
    input->state.setKey(k, true);
    Step();
    input->state.setKey(k, false);
    Step();
  }
  void TapPad(int pad, PadButton b) {
    input->SetButton(pad, b, true);
    Step();
    input->SetButton(pad, b, false);
    Step();
  }
  EventSystem* events = nullptr;
  Button *left = nullptr, *right = nullptr, *below = nullptr;
  std::vector<std::string> clicked;
  int cancels = 0;
};
}  // namespace

TEST_F(UiActionsTest, DefaultBindingsDriveTheMenus) {
  Tap(Key::Right);
  EXPECT_EQ(events->currentSelected(), right);
  // Back to Left first, because Below lies under that button.
  Tap(Key::Left);
  Tap(Key::S);  // "Move Vertical" moves the focus up and down
  EXPECT_EQ(events->currentSelected(), below);
  Tap(Key::W);
  EXPECT_EQ(events->currentSelected(), left);
  Tap(Key::Space);
  Tap(Key::Return);
  // Space and Return each submit once, and W has brought the focus back to Left, so its name
  // appears twice.
  EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Left"}));
  Tap(Key::Escape);
  Tap(Key::Backspace);
  EXPECT_EQ(cancels, 2);
}

TEST_F(UiActionsTest, ARebindingReachesTheMenus) {
  // SetBindings replaces the whole list of an action, so the default keys stop working; the checks
  // below try an old key before each new one.
  ASSERT_TRUE(in()->SetBindings(GEI::kUISubmit, {InputBinding::KeyOf(Key::J)}));
  ASSERT_TRUE(in()->SetBindings(GEI::kUICancel, {InputBinding::KeyOf(Key::K)}));
  // One action covers both directions: H counts as -1 and moves left, L as +1 and moves right.
  ASSERT_TRUE(in()->SetBindings(GEI::kUIHorizontal,
                                {InputBinding::KeyOf(Key::H, -1), InputBinding::KeyOf(Key::L)}));
  Tap(Key::Right);
  EXPECT_EQ(events->currentSelected(), left) << "the arrow is no longer bound";
  Tap(Key::L);
  EXPECT_EQ(events->currentSelected(), right);
  Tap(Key::Return);
  // Return was a default for submit and must do nothing now.
  EXPECT_TRUE(clicked.empty());
  Tap(Key::J);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Right"}));
  Tap(Key::Escape);
  EXPECT_EQ(cancels, 0);
  Tap(Key::K);
  EXPECT_EQ(cancels, 1);
}

TEST_F(UiActionsTest, AnyPlayersControllerAndScriptedActionsCount) {
  int first = input->ConnectController("Pad 1");
  int second = input->ConnectController("Pad 2");
  Step();
  ASSERT_TRUE(in()->IsControllerConnected());
  TapPad(second, PadButton::DPadRight);  // player 1's controller
  EXPECT_EQ(events->currentSelected(), right);
  // A full push of the stick moves the focus one step, just as a direction button does; centring
  // it again ends the move.
  input->SetAxis(first, PadAxis::LeftX, -1.0f);
  Step();
  input->SetAxis(first, PadAxis::LeftX, 0.0f);
  Step();
  EXPECT_EQ(events->currentSelected(), left);
  TapPad(second, PadButton::A);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Left"}));
  TapPad(first, PadButton::B);
  EXPECT_EQ(cancels, 1);
  // A headless run's script presses the actions themselves.
  input->Press(0, GEI::kUISubmit);
  Step();
  input->Release(0, GEI::kUISubmit);
  Step();
  // One click came from the controller and one from the scripted action.
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(UiActionsTest, ScrollActionsComeThroughAndControllersForcedOffLeaveTheKeyboard) {
  input->state.setKey(Key::E, true);
  Step();
  // This canvas has nothing that scrolls, so the command itself is checked instead of an effect on
  // the buttons.
  EXPECT_TRUE(events->lastCommand().scrollRight);
  input->state.setKey(Key::E, false);
  Step();
  int pad = input->ConnectController();
  input->SetButton(pad, PadButton::LeftShoulder, true);
  Step();
  EXPECT_TRUE(events->lastCommand().scrollLeft);
  // The shoulder button is let go before controllers are switched off, so no held input is left
  // over for the keyboard check. The controller stays connected throughout.
  input->SetButton(pad, PadButton::LeftShoulder, false);
  in()->forceDisableControllers = true;
  Step();
  Tap(Key::Right);
  EXPECT_EQ(events->currentSelected(), right) << "the keyboard still moves the focus";
}
