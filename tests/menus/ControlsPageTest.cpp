// The options' controls page in the menu scene, driven by keys or by a
// controller alone, as a player without a mouse meets it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AppRunFixture.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "control/InputRebinding.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "menus/Dialog.h"
#include "menus/GameEngineFocusable.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuControls.h"
#include "menus/MenuManager.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"

namespace {
namespace IR = InputRebinding;

class ControlsPageTest : public AppRunFixture {
 protected:
  ControlsPageTest() : AppRunFixture("bq_controls_page") {}

  void SetUp() override {
    AppRunFixture::SetUp();
    auto build = TestBuild();
    build.IsAudioSettingSupported = true;
    build.gameConfiguration.teamSelectionOverlayDelay =
        GameConfiguration().teamSelectionOverlayDelay;
    Launch(AppScenes::kMenu, build);
    ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f)) << currentName();
  }

  std::string selected() {
    GameObject* o = GameEngineInput::Instance()->currentSelectedGameObject();
    return o ? o->name() : "";
  }
  void Press(PadButton b) {
    input->SetButton(pad, b, true);
    app->Step();
    input->SetButton(pad, b, false);
    app->Step();
  }
  // Moves the focus with `step` until `name` has it; false after 20 steps.
  bool FocusBy(const std::function<void()>& step, const std::string& name) {
    for (int i = 0; i < 20 && selected() != name; ++i) step();
    return selected() == name;
  }
  bool Highlighted(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    auto* f = o ? o->GetComponent<GameEngineFocusable>() : nullptr;
    return f && f->isSelected;
  }
  MenuControls* page() { return app->world().FindObjectOfType<MenuControls>(true); }
  Dialog* dialog() { return dynamic_cast<Dialog*>(current()); }
  std::string Shown(const char* row, IR::Device d) {
    return IR::Describe(*GameEngineInput::Instance(), IR::RowOf(row), d);
  }

  int pad = -1;
};

TEST_F(ControlsPageTest, KeysAloneReachThePageRebindSwapCancelAndReset) {
  using D = IR::Device;
  // The header's options button and the options' controls row, by keys.
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Up); }, "buttonOptions"));
  EXPECT_TRUE(Highlighted("buttonOptions"));  // keys show the focus as a controller does
  Tap(Key::Return);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f)) << currentName();
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Down); }, "buttonControls"));
  Tap(Key::Return);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();
  EXPECT_EQ(selected(), "buttonKeyMoveUp");

  // PASS takes K: saved and read by the match at once.
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Down); }, "buttonKeyPass"));
  Tap(Key::Return);
  ASSERT_TRUE(page()->capturing());
  Tap(Key::K);
  EXPECT_FALSE(page()->capturing());
  EXPECT_EQ(Shown("Pass", D::Keyboard), "K");
  EXPECT_EQ(page()->rows[IR::RowOf("Pass")].keys->text, "K");
  EXPECT_EQ(GameStore::GetString("InputBinding.Pass").value_or(""), "+pad:A +key:K");
  EXPECT_EQ(selected(), "buttonKeyPass");  // the captured key moved nothing

  // SHOOT asks for K: the clash asks; CANCEL (the default) keeps both.
  Tap(Key::Down);
  ASSERT_EQ(selected(), "buttonKeyShoot");
  Tap(Key::Return);
  Tap(Key::K);
  ASSERT_TRUE(Until([&] { return dialog() && MenuOpen(currentName().c_str()); }, 2.0f));
  EXPECT_EQ(dialog()->labelText->text, "K is used for PASS. Swap it with SHOOT?");
  Tap(Key::Return);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();
  EXPECT_EQ(Shown("Shoot", D::Keyboard), "LEFT ALT / RIGHT ALT / PERIOD");
  EXPECT_EQ(Shown("Pass", D::Keyboard), "K");

  // Again, and SWAP.
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Down); }, "buttonKeyShoot"));
  Tap(Key::Return);
  Tap(Key::K);
  ASSERT_TRUE(Until([&] { return dialog() && MenuOpen(currentName().c_str()); }, 2.0f));
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Left); }, dialog()->buttonImageLeft->gameObject()->name()));
  Tap(Key::Return);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();
  EXPECT_EQ(Shown("Shoot", D::Keyboard), "K");
  EXPECT_EQ(Shown("Pass", D::Keyboard), "LEFT ALT / RIGHT ALT / PERIOD");

  // Escape ends a capture and leaves the page and the keys as they were.
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Up); }, "buttonKeyMoveUp"));
  Tap(Key::Return);
  Tap(Key::Escape);
  EXPECT_FALSE(page()->capturing());
  app->StepFrames(30);
  EXPECT_TRUE(MenuOpen("MenuControls")) << currentName();
  EXPECT_EQ(Shown("MoveUp", D::Keyboard), "W / UP");

  // The menus follow a new select key at once: J selects, Return no longer.
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Down); }, "buttonKeySubmit"));
  Tap(Key::Return);
  Tap(Key::J);
  EXPECT_EQ(Shown("Submit", D::Keyboard), "J");
  Tap(Key::Return);
  EXPECT_FALSE(page()->capturing());
  Tap(Key::J);
  EXPECT_TRUE(page()->capturing());
  Tap(Key::Escape);

  // Reset: asked, then every row as it came.
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Down); }, "buttonReset"));
  Tap(Key::J);
  ASSERT_TRUE(Until([&] { return dialog() && MenuOpen(currentName().c_str()); }, 2.0f));
  ASSERT_TRUE(FocusBy([&] { Tap(Key::Left); }, dialog()->buttonImageLeft->gameObject()->name()));
  Tap(Key::J);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();
  EXPECT_EQ(Shown("Submit", D::Keyboard), "RETURN / KEYPAD ENTER / SPACE");
  EXPECT_EQ(Shown("Pass", D::Keyboard), "LEFT CTRL / RIGHT CTRL / COMMA");
  EXPECT_FALSE(GameStore::GetString("InputBinding.UISubmit"));

  // Escape (menu back) returns to the options.
  Tap(Key::Escape);
  EXPECT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f)) << currentName();
}

TEST_F(ControlsPageTest, AControllerAloneReachesThePageAndRebindsAButton) {
  using D = IR::Device;
  pad = input->ConnectController();
  app->Step();
  ASSERT_TRUE(FocusBy([&] { Press(PadButton::DPadUp); }, "buttonOptions"));
  Press(PadButton::A);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f)) << currentName();
  ASSERT_TRUE(FocusBy([&] { Press(PadButton::DPadDown); }, "buttonControls"));
  Press(PadButton::A);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();
  ASSERT_TRUE(FocusBy([&] { Press(PadButton::DPadDown); }, "buttonKeyPause"));
  Press(PadButton::DPadRight);
  ASSERT_EQ(selected(), "buttonPadPause");
  EXPECT_TRUE(Highlighted("buttonPadPause"));

  // The controller's Back ends a capture; then Y becomes the pause button.
  Press(PadButton::A);
  ASSERT_TRUE(page()->capturing());
  Press(PadButton::Back);
  EXPECT_FALSE(page()->capturing());
  EXPECT_EQ(Shown("Pause", D::Controller), "START");
  Press(PadButton::A);
  Press(PadButton::Y);
  EXPECT_EQ(Shown("Pause", D::Controller), "Y");
  EXPECT_EQ(Shown("Pause", D::Keyboard), "ESCAPE / P");  // the keys stay
  input->SetButton(pad, PadButton::Y, true);
  app->Step();
  EXPECT_TRUE(GameEngineInput::Instance()->GetButton(GameEngineInput::kPause, 0));
  input->SetButton(pad, PadButton::Y, false);
  app->Step();

  // B goes back to the options.
  app->StepFrames(5);
  Press(PadButton::B);
  EXPECT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f)) << currentName();
}
}  // namespace

namespace {
// The header's options button can take the focus from any page: it must not
// trap the player between options and controls, nor replace a dialog.
TEST_F(ControlsPageTest, TheHeadersOptionsButtonLeavesAWayBack) {
  auto header = [&] {
    GameObject* o = GameObject::Find("buttonOptions");
    ASSERT_NE(o, nullptr);
    o->GetComponent<Button>()->OnSubmit();
  };
  header();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f)) << currentName();
  GameObject::Find("buttonControls")->GetComponent<Button>()->OnSubmit();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();

  // Over a dialog of the page: nothing happens, the dialog still asks.
  page()->OnResetClicked();
  ASSERT_TRUE(Until([&] { return dialog() && MenuOpen(currentName().c_str()); }, 2.0f));
  Dialog* asking = dialog();
  header();
  app->StepFrames(90);
  EXPECT_EQ(dialog(), asking);
  asking->OnRightButtonClicked();  // CANCEL
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuControls"); }, 2.0f)) << currentName();

  // From the page itself: the options, whose back still leads to the modes.
  header();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f)) << currentName();
  Tap(Key::Escape);
  EXPECT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f)) << currentName();
}
}  // namespace
