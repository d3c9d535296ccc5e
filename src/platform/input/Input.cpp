/*
 * Answers input questions by comparing two snapshots held by the application's input system.
 * Queries for what is held read the current snapshot; the Down and Up queries also read the
 * previous one and report a change just in the frame where it appears. No input state is kept
 * here, so answers agree until BeginFrame shifts the snapshots. KeyName stands apart and turns a
 * key into text from a fixed table.
 */
#include "platform/input/Input.h"

#include "platform/app/Application.h"

namespace {
const InputState& Now() {
  return Application::current().input().current();
}
const InputState& Before() {
  return Application::current().input().previous();
}

// Matches by instance id because a pad's place in the list can shift when another is unplugged.
// The pointer leads into the snapshot's own vector, so it must not be kept across BeginFrame,
// which overwrites that vector.
const ControllerState* FindPad(const InputState& s, int id) {
  for (const auto& c : s.controllers)
    if (c.instanceId == id) return &c;
  return nullptr;
}
}  // namespace

namespace Input {
// Key::Count is not a valid argument: the bitset's test throws for an index past its last bit.
bool GetKey(Key key) {
  return Now().key(key);
}
bool GetKeyDown(Key key) {
  // A key held for several frames gives true in the first one alone. A press and release that both
  // fall between two snapshots show up in neither.
  return Now().key(key) && !Before().key(key);
}
bool GetKeyUp(Key key) {
  return !Now().key(key) && Before().key(key);
}
bool anyKey() {
  return Now().keys.any();
}
bool anyKeyDown() {
  // Masks out keys that were already down, so pressing B while A is held still counts; comparing
  // two any() results would miss it.
  return (Now().keys & ~Before().keys).any();
}
glm::vec2 mousePosition() {
  return Now().mousePosition;
}
bool mouseInside() {
  return Now().mouseInside;
}
bool GetMouseButton(int b) {
  // The range test must come first, as mouseButtons has three entries; other numbers read as not
  // pressed.
  return b >= 0 && b < 3 && Now().mouseButtons[b];
}
bool GetMouseButtonDown(int b) {
  return b >= 0 && b < 3 && Now().mouseButtons[b] && !Before().mouseButtons[b];
}
bool GetMouseButtonUp(int b) {
  return b >= 0 && b < 3 && !Now().mouseButtons[b] && Before().mouseButtons[b];
}
float mouseWheel() {
  return Now().wheel;
}
// The reference leads into the current snapshot and its contents change with the next frame, so
// copy the list to keep it.
const std::vector<TouchPoint>& touches() {
  return Now().touches;
}
int touchCount() {
  return static_cast<int>(Now().touches.size());
}
const std::vector<ControllerState>& controllers() {
  return Now().controllers;
}
const ControllerState* controller(int id) {
  return FindPad(Now(), id);
}
bool GetPadButtonDown(int id, PadButton b) {
  const ControllerState* now = FindPad(Now(), id);
  if (!now || !now->buttons[static_cast<int>(b)]) return false;
  const ControllerState* before = FindPad(Before(), id);
  // A pad absent from the previous snapshot counts as having had nothing pressed, so a button
  // already held when the pad appears reports down once.
  return !before || !before->buttons[static_cast<int>(b)];
}
const std::string& inputString() {
  return Now().text;
}
void SetTextInputActive(bool active) {
  // Goes straight to the backend, not through the snapshots; a backend that doesn't override the
  // call ignores it.
  Application::current().inputBackend().SetTextInputActive(active);
}
}  // namespace Input

const char* KeyName(Key key) {
  // Indexed by the value of Key, so the entries must stay in enum order: Key::Num0 is 27 and
  // names[27] is "0".
  static const char* names[] = {"Unknown",
                                "A",
                                "B",
                                "C",
                                "D",
                                "E",
                                "F",
                                "G",
                                "H",
                                "I",
                                "J",
                                "K",
                                "L",
                                "M",
                                "N",
                                "O",
                                "P",
                                "Q",
                                "R",
                                "S",
                                "T",
                                "U",
                                "V",
                                "W",
                                "X",
                                "Y",
                                "Z",
                                "0",
                                "1",
                                "2",
                                "3",
                                "4",
                                "5",
                                "6",
                                "7",
                                "8",
                                "9",
                                "Space",
                                "Return",
                                "Escape",
                                "Tab",
                                "Backspace",
                                "Delete",
                                "Insert",
                                "Home",
                                "End",
                                "PageUp",
                                "PageDown",
                                "Left",
                                "Right",
                                "Up",
                                "Down",
                                "LeftShift",
                                "RightShift",
                                "LeftCtrl",
                                "RightCtrl",
                                "LeftAlt",
                                "RightAlt",
                                "F1",
                                "F2",
                                "F3",
                                "F4",
                                "F5",
                                "F6",
                                "F7",
                                "F8",
                                "F9",
                                "F10",
                                "F11",
                                "F12",
                                "Minus",
                                "Equals",
                                "Comma",
                                "Period",
                                "Slash",
                                "Semicolon",
                                "Apostrophe",
                                "LeftBracket",
                                "RightBracket",
                                "Backslash",
                                "Grave",
                                "KeypadEnter",
                                "Keypad0",
                                "Keypad1",
                                "Keypad2",
                                "Keypad3",
                                "Keypad4",
                                "Keypad5",
                                "Keypad6",
                                "Keypad7",
                                "Keypad8",
                                "Keypad9",
                                "KeypadPlus",
                                "KeypadMinus",
                                "AppBack"};
  // Stops the build when a key is added to the enum or the table alone. It compares counts, so two
  // swapped names would still compile.
  static_assert(sizeof(names) / sizeof(names[0]) == static_cast<int>(Key::Count));
  int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(Key::Count) ? names[i] : "Unknown";
}
