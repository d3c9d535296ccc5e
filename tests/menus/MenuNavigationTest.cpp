// A menu with a grid of buttons; its "Quit" button opens the quit dialog.
// Driven with the keyboard and with a scripted controller alone.
#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace {
struct NavigationFixture : MenuFixture {
  void SetUp() override {
    MenuFixture::SetUp();
    menu = MakeMenu("MenuMain");
    play = AddButton(menu->gameObject(), "Play", {-120, 40});
    teams = AddButton(menu->gameObject(), "Teams", {120, 40});
    options = AddButton(menu->gameObject(), "Options", {-120, -40});
    quit = AddButton(menu->gameObject(), "Quit", {120, -40});
    // Submitted through a key handler, as game menus do: it must not also hear
    // the key that closed the dialog over it (the dialog would open again).
    auto* keys = quit->gameObject()->AddComponent<GameEngineKeyHandler>();
    keys->keys = {GameEngineInput::kUISubmit};
    keys->onKeyDown.push_back([this] { AskQuit(); });
    menu->initialSelectedElement = play->gameObject();
    manager->ShowMenu(menu, true, 0);
    ASSERT_TRUE(UntilOpened(menu));
  }
  void AskQuit() {
    ++asked;
    dialog = Dialog::Create(kDialogTemplate);
    dialog->labelTitle->text = "Exit Brasquell?";
    dialog->labelText->text = "Are you sure you want to close Brasquell?";
    dialog->labelButtonLeft->text = "QUIT";
    dialog->labelButtonRight->text = "ABORT";
    dialog->onLeftButton = [this] { answer = "QUIT"; };
    dialog->onRightButton = [this] { answer = "ABORT"; };
    dialog->initialSelectedElement = dialog->buttonImageRight->gameObject();
    manager->PushMenu(dialog);
  }
  GameObject* Left() { return dialog->buttonImageLeft->gameObject(); }
  GameObject* Right() { return dialog->buttonImageRight->gameObject(); }

  RecordingMenu* menu = nullptr;
  Button *play = nullptr, *teams = nullptr, *options = nullptr, *quit = nullptr;
  Dialog* dialog = nullptr;
  std::string answer;
  int asked = 0;
};
}  // namespace

TEST_F(NavigationFixture, KeyboardOpensTheDialogAndClosesIt) {
  EXPECT_EQ(selected(), play->gameObject());
  Tap(Key::Right);
  EXPECT_EQ(selected(), teams->gameObject());
  Tap(Key::Down);
  EXPECT_EQ(selected(), quit->gameObject());
  Tap(Key::Return);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(manager->CurrentMenu, dialog);
  ASSERT_TRUE(UntilOpened(dialog));
  EXPECT_EQ(selected(), Right());
  // The covered menu is out of reach of the arrows.
  Tap(Key::Up);
  Tap(Key::Left);
  EXPECT_EQ(selected(), Left());
  Tap(Key::Right);
  EXPECT_EQ(selected(), Right());
  Tap(Key::Return);
  EXPECT_EQ(answer, "ABORT");
  EXPECT_EQ(manager->CurrentMenu, menu);
  EXPECT_EQ(selected(), quit->gameObject());  // the focus it had
  // The Return that closed the dialog did not reach the handler below.
  EXPECT_EQ(asked, 1);
  Seconds(1);
  EXPECT_EQ(GameObject::Find("Dialog"), nullptr);
  // The next Return does.
  Tap(Key::Return);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(manager->CurrentMenu, dialog);
}

TEST_F(NavigationFixture, ControllerOpensTheDialogAndClosesIt) {
  const int pad = input->ConnectController();
  Step();
  // The focus was given before a controller came: it shows from the next move.
  TapPad(pad, PadButton::DPadDown);
  EXPECT_EQ(selected(), options->gameObject());
  EXPECT_TRUE(options->GetComponent<GameEngineFocusable>()->isSelected);
  EXPECT_TRUE(options->gameObject()->FindChild("Focus")->activeSelf());
  input->SetAxis(pad, PadAxis::LeftX, 0.9f);  // the stick moves the focus too
  Step();
  input->SetAxis(pad, PadAxis::LeftX, 0.0f);
  Step();
  EXPECT_EQ(selected(), quit->gameObject());
  EXPECT_FALSE(options->gameObject()->FindChild("Focus")->activeSelf());
  TapPad(pad, PadButton::A);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(UntilOpened(dialog));
  EXPECT_EQ(selected(), Right());
  EXPECT_TRUE(dialog->buttonImageRight->GetComponent<GameEngineFocusable>()->isSelected);
  TapPad(pad, PadButton::DPadLeft);
  EXPECT_EQ(selected(), Left());
  TapPad(pad, PadButton::A);
  EXPECT_EQ(answer, "QUIT");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(manager->CurrentMenu, menu);
  EXPECT_EQ(selected(), quit->gameObject());
  EXPECT_TRUE(quit->GetComponent<GameEngineFocusable>()->isSelected);
  Seconds(1);
  EXPECT_EQ(GameObject::Find("Dialog"), nullptr);
}

TEST_F(NavigationFixture, MouseClicksReachOnlyTheMenuInFront) {
  auto click = [&](Button* b) {
    Rect r = b->GetComponent<RectTransform>()->screenRect();
    input->state.mousePosition = {r.center().x, Screen::height() - r.center().y};
    input->state.mouseButtons[0] = true;
    Step();
    input->state.mouseButtons[0] = false;
    Step();
  };
  quit->onClick.push_back([this] { AskQuit(); });
  int plays = 0;
  play->onClick.push_back([&] { ++plays; });
  click(play);
  EXPECT_EQ(plays, 1);
  click(quit);
  ASSERT_NE(dialog, nullptr);
  click(play);  // covered, and the dialog still opening
  EXPECT_EQ(plays, 1);
  ASSERT_TRUE(UntilOpened(dialog));
  click(play);
  EXPECT_EQ(plays, 1);
  click(dialog->buttonImageRight->GetComponent<Button>());
  EXPECT_EQ(answer, "ABORT");
  EXPECT_EQ(manager->CurrentMenu, menu);
  click(play);
  EXPECT_EQ(plays, 2);
}
