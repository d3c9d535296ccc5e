/*
 * Drives dialogs through a live MenuManager, with an ordinary menu open below them. A test creates
 * a dialog from a registered template, fills in captions and callbacks, pushes it and waits until
 * it has opened. It then presses a button, mostly by calling the handler directly, and checks
 * which menu is current. The captions go in before the push, because the panels shown are checked
 * against them once the dialog is open. Closing takes frames, so tests step about a second before
 * they expect the dialog to be gone.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/DialogImageAndText.h"
#include "platform/audio/AudioDevice.h"

namespace {
// Opens one menu with a focused button first, so a closed dialog has a known menu and a known
// selection to return to.
struct DialogFixture : MenuFixture {
  void SetUp() override {
    MenuFixture::SetUp();
    below = MakeMenu("Below");
    belowButton = AddButton(below->gameObject(), "Options", {0, 0});
    below->initialSelectedElement = belowButton->gameObject();
    manager->ShowMenu(below, true, 0);
    ASSERT_TRUE(UntilOpened(below));
  }
  Button* ButtonOn(GameObject* panel) { return panel->GetComponentInChildren<Button>(true); }
  RecordingMenu* below = nullptr;
  Button* belowButton = nullptr;
};
}  // namespace

TEST_F(DialogFixture, CreationEmptiesTheCaptionsAndHidesTheMiddleButton) {
  Dialog* d = Dialog::Create(kDialogTemplate);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->menuManager, manager);
  EXPECT_EQ(d->gameObject()->parent(), managerObj);  // beside the current menu
  EXPECT_FALSE(d->gameObject()->activeSelf());
  // The template fills these three labels with "caption", so an empty text here shows that Create
  // cleared it.
  for (Text* t : {d->labelButtonLeft, d->labelButtonRight, d->labelButtonMiddle}) {
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->text.empty());
  }
  // The template writes each label's own name as its text, so finding "labelTitle" means the title
  // was left alone.
  EXPECT_EQ(d->labelTitle->text, "labelTitle");  // only the captions are emptied
  // At creation just the middle panel is hidden. The left one is still active although its caption
  // is empty; panels are matched to captions once the dialog has opened, as the next test checks.
  EXPECT_FALSE(d->panelButtonMiddle->activeSelf());
  EXPECT_TRUE(d->panelButtonLeft->activeSelf());
  ASSERT_NE(d->buttonImageRight, nullptr);
  // A template name that was not registered gives null, so callers have to check the result.
  EXPECT_EQ(Dialog::Create("NoSuchTemplate"), nullptr);
}

TEST_F(DialogFixture, ButtonsShowExactlyForTheirCaptions) {
  struct Case {
    const char *left, *middle, *right;
  };
  // Columns are left, middle, right. The rows cover one button at either place, the outer pair,
  // all three, and no caption at all, which must leave no panel showing.
  const Case cases[] = {
      {"", "", "OK"}, {"QUIT", "", "ABORT"}, {"", "LATER", ""}, {"A", "B", "C"}, {"", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + "|" + c.middle + "|" + c.right);
    Dialog* d = Dialog::Create(kDialogTemplate);
    d->labelButtonLeft->text = c.left;
    d->labelButtonMiddle->text = c.middle;
    d->labelButtonRight->text = c.right;
    manager->PushMenu(d);
    ASSERT_TRUE(UntilOpened(d));
    // The first character decides: "" starts with the terminating zero, so the panel must be
    // hidden, while "QUIT" starts with 'Q', so it must show.
    EXPECT_EQ(d->panelButtonLeft->activeSelf(), *c.left != 0);
    EXPECT_EQ(d->panelButtonMiddle->activeSelf(), *c.middle != 0);
    EXPECT_EQ(d->panelButtonRight->activeSelf(), *c.right != 0);
    manager->PopMenu();
    // Sixty frames let the popped dialog finish closing before the next case pushes its own.
    Seconds(1);
  }
}

TEST_F(DialogFixture, OnlyARightCaptionShowsOneButtonThatClosesBeforeItsCallback) {
  Dialog* d = Dialog::Create(kDialogTemplate);
  d->labelTitle->text = "CONTROLLER DISCONNECTED";
  d->labelButtonRight->text = "OK";
  // Both values start as the opposite of what is expected, so a callback that never ran could not
  // satisfy the checks below.
  GameEngineMenu* currentInCallback = d;
  bool stillOpenInCallback = true;
  int calls = 0;
  // The state is sampled inside the callback, because after the click it would look the same
  // whether the dialog closed before or after the call.
  d->onRightButton = [&] {
    ++calls;
    currentInCallback = manager->CurrentMenu;
    stillOpenInCallback = d->IsOpen();
  };
  manager->PushMenu(d);
  ASSERT_TRUE(UntilOpened(d));
  EXPECT_FALSE(d->panelButtonLeft->activeSelf());
  EXPECT_FALSE(d->panelButtonMiddle->activeSelf());
  ASSERT_TRUE(d->panelButtonRight->activeSelf());
  // No focus named: the one button shown takes it.
  EXPECT_EQ(selected(), ButtonOn(d->panelButtonRight)->gameObject());

  // Submitting the button itself, not calling the dialog's handler, also covers the link from the
  // button to onRightButton.
  ButtonOn(d->panelButtonRight)->OnSubmit();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(currentInCallback, below);  // popped first
  EXPECT_FALSE(stillOpenInCallback);
  // No frame has run since the click, so d still exists here; after the second stepped below it
  // must not be used.
  d->OnRightButtonClicked();  // a second press while it closes: ignored
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager->CurrentMenu, below);
  EXPECT_EQ(selected(), belowButton->gameObject());
  Seconds(1);
  // The template names its root "Dialog", so this search would find one left behind.
  EXPECT_EQ(GameObject::Find("Dialog"), nullptr);  // destroyed once closed
  EXPECT_EQ(manager->CurrentMenu, below);
}

TEST_F(DialogFixture, DontCloseOnButtonClickKeepsTheDialog) {
  Dialog* d = Dialog::Create(kDialogTemplate);
  d->labelButtonLeft->text = "NEXT";
  // With this flag a click runs the callback without popping the dialog, so two clicks give two
  // calls instead of the second being ignored.
  d->dontCloseOnButtonClick = true;
  int calls = 0;
  d->onLeftButton = [&] { ++calls; };
  manager->PushMenu(d);
  ASSERT_TRUE(UntilOpened(d));
  d->OnLeftButtonClicked();
  d->OnLeftButtonClicked();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(manager->CurrentMenu, d);
  d->OnMiddleButtonClicked();  // no callback set: nothing but the click
  EXPECT_EQ(manager->CurrentMenu, d);
}

TEST_F(DialogFixture, ACallbackMayPushTheNextDialog) {
  Dialog* first = Dialog::Create(kDialogTemplate);
  first->labelButtonRight->text = "NEXT";
  Dialog* second = nullptr;
  // The second dialog is created and pushed while the first one's click is still being handled.
  first->onRightButton = [&] {
    second = Dialog::Create(kDialogTemplate);
    second->labelButtonRight->text = "DONE";
    manager->PushMenu(second);
  };
  manager->PushMenu(first);
  ASSERT_TRUE(UntilOpened(first));
  first->OnRightButtonClicked();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(manager->CurrentMenu, second);
  // Just the bottom menu is waiting on the stack: the first dialog was popped before its callback
  // pushed the second. Otherwise there would be two entries here.
  ASSERT_EQ(manager->popMenus.size(), 1u);
  EXPECT_EQ(manager->popMenus.back(), below);
  ASSERT_TRUE(UntilOpened(second));
  second->OnRightButtonClicked();
  Seconds(1);
  EXPECT_EQ(manager->CurrentMenu, below);
  // Being current again is not enough; the menu below must also accept input once both dialogs are
  // gone.
  EXPECT_TRUE(below->_canvasGroup->interactable);
}

namespace {
// A second call in the same process finds the template already registered and does nothing.
void RegisterImageDialog() {
  if (Templates::Exists("TestDialogImage")) return;
  Templates::Register("TestDialogImage", [] {
    GameObject* root = GameObject::Create("DialogImageAndText");
    root->SetActive(false);
    root->AddComponent<RectTransform>();
    for (const char* t : {"labelTitle", "labelSubHeader", "labelText", "labelImageText"})
      GameObject::Create(t, root)->AddComponent<Text>()->text = t;
    for (const char* i : {"image", "bigImage"}) GameObject::Create(i, root)->AddComponent<Image>();
    for (const char* side : {"Left", "Right"}) {
      GameObject* panel = GameObject::Create(std::string("panelButton") + side, root);
      GameObject* image = GameObject::Create(std::string("buttonImage") + side, panel);
      image->AddComponent<Image>();
      image->AddComponent<Button>();
      // Any text that is not empty will do: the test below expects Create to clear it.
      GameObject::Create(std::string("labelButton") + side, image)->AddComponent<Text>()->text =
          "x";
    }
    // Added last, when the named children and panels already exist under the inactive root.
    root->AddComponent<DialogImageAndText>();
    return root;
  });
}
}  // namespace

TEST_F(DialogFixture, ImageDialogClosesPerFlagThenCallsBack) {
  RegisterImageDialog();
  struct Case {
    bool left;  // which button
    bool close;
    bool closedInCallback;
  };
  const Case cases[] = {
      {true, true, true}, {false, true, true}, {false, false, false}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left ? "left" : "right") + (c.close ? " closes" : " stays"));
    auto* d = DialogImageAndText::Create("TestDialogImage");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->bigImage->gameObject()->activeSelf());
    EXPECT_TRUE(d->labelButtonLeft->text.empty());
    EXPECT_TRUE(d->labelButtonRight->text.empty());
    d->labelButtonLeft->text = "WATCH";
    d->labelButtonRight->text = "NO THANKS";
    // Both flags get the same value, so the row's outcome does not depend on which of the two
    // buttons is clicked.
    d->closeOnLeftButtonClicked = d->closeOnRightButtonClicked = c.close;
    bool closed = false;
    auto cb = [&] { closed = manager->CurrentMenu != d; };
    (c.left ? d->onLeftButton : d->onRightButton) = cb;
    manager->PushMenu(d);
    ASSERT_TRUE(UntilOpened(d));
    EXPECT_TRUE(d->panelButtonLeft->activeSelf() && d->panelButtonRight->activeSelf());
    if (c.left)
      d->OnLeftButtonClicked();
    else
      d->OnRightButtonClicked();
    EXPECT_EQ(closed, c.closedInCallback);
    // In the rows that stay open the dialog is still current. It has to be popped here, or the
    // check for the menu below would fail and the next case would stack on top of it.
    if (manager->CurrentMenu == d) manager->PopMenu();
    Seconds(1);
    EXPECT_EQ(manager->CurrentMenu, below);
  }
}

namespace {
// A short silent clip; tests tell clips apart by name alone.
AudioClipPtr Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples().assign(441, 0.0f);
  return c;
}
// Names of the clips the null device has noted, in its order; the list is empty if the application
// runs on another kind of device.
std::vector<std::string> Played() {
  auto* device = dynamic_cast<NullAudioDevice*>(&Application::current().audio());
  std::vector<std::string> out;
  if (device)
    for (const auto& p : device->played()) out.push_back(p.clip);
  return out;
}
}  // namespace

TEST_F(DialogFixture, ClickSounds) {
  GameEngineAudio* audio = GameEngineAudio::Instance();
  ASSERT_NE(audio, nullptr);
  // The name is read from the service, not written out, and must not be empty, or the expected
  // lists below would prove nothing.
  const std::string click = audio->clickSound ? audio->clickSound->name : "";
  ASSERT_FALSE(click.empty());
  auto* device = dynamic_cast<NullAudioDevice*>(&Application::current().audio());
  ASSERT_NE(device, nullptr);

  // PlayButtonClickSound: the clip given, else the manager's, else the service's click.
  device->ClearPlayed();
  manager->PlayButtonClickSound(Clip("whistle"));
  manager->PlayButtonClickSound();
  manager->ButtonClickSound = Clip("menuClick");
  manager->PlayButtonClickSound();
  // A clip passed in still wins now that the manager has a sound of its own.
  manager->PlayButtonClickSound(Clip("whistle"));
  Step();
  EXPECT_EQ(Played(), (std::vector<std::string>{"whistle", click, "menuClick", "whistle"}));

  // A dialog's button clicks before anything else happens.
  Dialog* d = Dialog::Create(kDialogTemplate);
  d->labelButtonRight->text = "OK";
  manager->PushMenu(d);
  ASSERT_TRUE(UntilOpened(d));
  // Drops whatever was noted while the dialog opened, so the list holds the click alone.
  device->ClearPlayed();
  d->OnRightButtonClicked();
  Step(2);
  // The manager still has "menuClick" from above, yet the dialog plays the service's click: its
  // buttons do not use the manager's sound.
  EXPECT_EQ(Played(), (std::vector<std::string>{click}));
}
