/*
 * Shows the input table as rows of cells and lets the player replace one input at a time. A click
 * on a cell starts a capture, Update watches for the next press, and OnCaptured assigns it or
 * opens a dialog when another row uses it. Two states overlap: the capture itself, and the block
 * on menu navigation, which begins with the capture but ends only when everything is released.
 * Each way out of a capture must end in Refresh, because the waiting cell shows "..." until it is
 * rewritten.
 */
#include "menus/MenuControls.h"

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/Dialog.h"
#include "menus/MenuManager.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAudio.h"

namespace {
using InputRebinding::Device;

void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

GameEngineInput* In() {
  return GameEngineInput::Instance();
}

// Covers keys, the first three mouse buttons and the buttons of each controller; Update lifts the
// navigation block only when this is false.
bool AnythingHeld() {
  if (Input::anyKey()) return true;
  for (int b = 0; b < 3; ++b)
    if (Input::GetMouseButton(b)) return true;
  for (const ControllerState& c : Input::controllers())
    for (bool down : c.buttons)
      if (down) return true;
  return false;
}

// Kept for the whole application: full screen and the screenshot key.
bool Reserved(Key k) {
  return k == Key::F11 || k == Key::F12;
}
}  // namespace

void MenuControls::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  labelHint = Element<Text>("labelHint");
  const auto& table = InputRebinding::Rows();
  // One element per table row, in the same order, so an index means the same row in both.
  rows.assign(table.size(), {});
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string id = table[i].id;
    RowElements& r = rows[i];
    r.keys = Element<Text>("labelKey" + id);
    r.buttons = Element<Text>("labelPad" + id);
    r.keyButton = Element<Button>("buttonKey" + id);
    r.padButton = Element<Button>("buttonPad" + id);
    const int row = static_cast<int>(i);
    if (r.keyButton)
      r.keyButton->onClick.push_back([this, row] { StartCapture(row, Device::Keyboard); });
    if (r.padButton)
      r.padButton->onClick.push_back([this, row] { StartCapture(row, Device::Controller); });
    if (!r.keys || !r.buttons || !r.keyButton || !r.padButton)
      Log::Warning("MenuControls: the layout lacks the cells of " + id);
  }
  if (Button* b = Element<Button>("buttonReset"))
    b->onClick.push_back([this] { OnResetClicked(); });
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] {
    // The Escape that cancels a capture would otherwise also leave the page.
    if (!blocked_) OnBackClicked();
  });
  Refresh();
}

void MenuControls::OnMenuShow() {
  Menu::OnMenuShow();
  Refresh();
}

void MenuControls::OnMenuClose() {
  // The capture goes first, so that the page does not return later still waiting for a press.
  CancelCapture();
  // Hidden, it no longer waits for the keys to come up.
  if (blocked_) Block(false);
  Menu::OnMenuClose();
}

void MenuControls::OnDestroy() {
  // The block is set in the shared input, so it would outlast this menu and leave other menus
  // without navigation.
  if (blocked_) Block(false);
  Menu::OnDestroy();
}

void MenuControls::Block(bool block) {
  blocked_ = block;
  if (GameEngineInput* in = In()) in->SendNavigationEvents(!block);
}

void MenuControls::ShowHint(const std::string& text) {
  if (labelHint) labelHint->text = text;
}

void MenuControls::Refresh() {
  GameEngineInput* in = In();
  if (!in) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    if (rows[i].keys) rows[i].keys->text = InputRebinding::Describe(*in, row, Device::Keyboard);
    if (rows[i].buttons)
      rows[i].buttons->text = InputRebinding::Describe(*in, row, Device::Controller);
  }
  // During a capture the prompt stays in place of the default hint.
  if (!capture_) ShowHint(kDefaultHint);
}

void MenuControls::StartCapture(int row, Device device) {
  if (capture_ || row < 0 || row >= static_cast<int>(rows.size())) return;
  // Ignores clicks while another menu, such as the clash dialog, is on top.
  if (menuManager && menuManager->CurrentMenu != this) return;
  Click();
  // Update skips this frame, so the press that chose the cell is not taken as the new input.
  capture_ = Capture{row, device, Time::frameCount()};
  Block(true);
  const std::string what = InputRebinding::Rows()[row].label;
  if (device == Device::Keyboard) {
    if (rows[row].keys) rows[row].keys->text = "...";
    ShowHint("PRESS THE NEW KEY FOR " + what + "  -  ESCAPE CANCELS");
  } else {
    if (rows[row].buttons) rows[row].buttons->text = "...";
    ShowHint("PRESS THE NEW BUTTON FOR " + what + "  -  BACK OR ESCAPE CANCELS");
  }
}

void MenuControls::CancelCapture() {
  if (!capture_) return;
  // Cleared before Refresh, which restores the default hint only when no capture is running.
  capture_.reset();
  Refresh();
}

void MenuControls::Update() {
  if (!capture_) {
    // After a capture has ended, navigation returns in the first update with nothing held.
    if (blocked_ && !AnythingHeld()) Block(false);
    return;
  }
  if (Time::frameCount() == capture_->frame) return;
  // Tested before the scan for keys below, so these two keys always cancel and cannot be assigned
  // here.
  if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::AppBack)) return CancelCapture();
  for (int b = 0; b < 3; ++b)
    if (Input::GetMouseButtonDown(b)) return CancelCapture();
  const bool keyboard = capture_->device == Device::Keyboard;
  for (const ControllerState& c : Input::controllers())
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
      if (!Input::GetPadButtonDown(c.instanceId, static_cast<PadButton>(b))) continue;
      // A controller press cancels a keyboard capture, and Back cancels either kind, so Back
      // cannot be assigned here.
      if (keyboard || b == static_cast<int>(PadButton::Back)) return CancelCapture();
      return OnCaptured(b);
    }
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    // Reserved keys are passed over: they neither become the new input nor cancel the capture.
    if (!Input::GetKeyDown(static_cast<Key>(k)) || Reserved(static_cast<Key>(k))) continue;
    if (!keyboard) return CancelCapture();
    return OnCaptured(k);
  }
}

void MenuControls::OnCaptured(int code) {
  if (!capture_) return;
  // Copied because the reset on the next line destroys the original, while the row and device are
  // still needed below and in the dialog's callback.
  const Capture c = *capture_;
  capture_.reset();
  GameEngineInput* in = In();
  if (!in) return Refresh();
  const int other = InputRebinding::Clash(*in, c.row, c.device, code);
  // A negative result means that no other row uses the input; otherwise it is the index of that
  // row in the table.
  if (other < 0) {
    Click();
    if (!InputRebinding::Assign(*in, c.row, c.device, code))
      Log::Warning("MenuControls: the new input was not taken");
    return Refresh();
  }
  // Puts the old input back in the cell while the dialog asks, since nothing is assigned yet.
  Refresh();
  Dialog* d = Dialog::Create();
  if (!d) return;
  const auto& table = InputRebinding::Rows();
  const std::string name = InputRebinding::InputName(c.device, code);
  if (d->labelHeader) d->labelHeader->text = "CONTROLS";
  if (d->labelTitle)
    d->labelTitle->text =
        c.device == Device::Keyboard ? "Key already in use" : "Button already in use";
  if (d->labelText)
    d->labelText->text =
        name + " is used for " + table[other].label + ". Swap it with " + table[c.row].label + "?";
  if (d->labelButtonLeft) d->labelButtonLeft->text = "SWAP";
  if (d->labelButtonRight) d->labelButtonRight->text = "CANCEL";
  // Runs long after this method has returned, so it holds copies of the capture and the code and
  // fetches the input again.
  d->onLeftButton = [this, c, code] {
    if (GameEngineInput* in = In())
      if (!InputRebinding::Assign(*in, c.row, c.device, code))
        Log::Warning("MenuControls: the swap was not made");
    Refresh();
  };
  d->onRightButton = [this] { Refresh(); };
  // The selection starts on CANCEL, so a hasty confirm does not swap anything.
  if (d->buttonImageRight) d->initialSelectedElement = d->buttonImageRight->gameObject();
  if (menuManager) menuManager->PushMenu(d);
}

void MenuControls::OnResetClicked() {
  // A running capture must end first; its press may not reset the controls.
  if (capture_) return;
  Click();
  Dialog* d = Dialog::Create();
  if (!d) return;
  if (d->labelHeader) d->labelHeader->text = "CONTROLS";
  if (d->labelTitle) d->labelTitle->text = "Reset the controls?";
  if (d->labelText) d->labelText->text = "Every key and button goes back to how the game came.";
  if (d->labelButtonLeft) d->labelButtonLeft->text = "RESET";
  if (d->labelButtonRight) d->labelButtonRight->text = "CANCEL";
  d->onLeftButton = [this] {
    if (GameEngineInput* in = In()) InputRebinding::ResetAll(*in);
    Refresh();
  };
  // As with the swap, the harmless choice is selected first.
  if (d->buttonImageRight) d->initialSelectedElement = d->buttonImageRight->gameObject();
  if (menuManager) menuManager->PushMenu(d);
}

void MenuControls::OnBackClicked() {
  // During a capture the press belongs to the capture, so the page stays open.
  if (capture_) return;
  Click();
  if (menuManager) menuManager->BackMenu();
}
