#pragma once
// One frame of raw input as a backend delivers it. Game code reads it through
// the Input facade; the match itself only ever reads joypads built from it.
#include <array>
#include <bitset>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

enum class Key : int {
  Unknown = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Semicolon,
  Apostrophe,
  LeftBracket,
  RightBracket,
  Backslash,
  Grave,
  KeypadEnter,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPlus,
  KeypadMinus,
  AppBack,
  Count
};
const char* KeyName(Key key);

enum class PadButton : int {
  A = 0,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct ControllerState {
  int instanceId = -1;  // stable while connected
  std::string name;
  std::array<bool, static_cast<int>(PadButton::Count)> buttons{};
  std::array<float, static_cast<int>(PadAxis::Count)>
      axes{};  // sticks -1..1 (down is +), triggers 0..1
};

struct TouchPoint {
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  long long id = 0;
  Phase phase = Phase::Began;
  glm::vec2 position{0.0f};  // pixels, origin top-left
};

struct InputState {
  std::bitset<static_cast<int>(Key::Count)> keys;
  glm::vec2 mousePosition{0.0f};       // pixels, origin top-left
  bool mouseInside = true;             // the pointer is over the window: hover follows it
  std::array<bool, 3> mouseButtons{};  // left, right, middle
  float wheel = 0.0f;
  std::vector<TouchPoint> touches;
  std::vector<ControllerState> controllers;
  std::string text;  // text typed this frame (UTF-8)
  // Named actions forced by a test script, per controller player 0-3; the
  // input service adds them to what the devices give.
  std::map<std::string, std::array<float, 4>> scriptedActions;

  bool key(Key k) const { return keys.test(static_cast<int>(k)); }
  void setKey(Key k, bool down) { keys.set(static_cast<int>(k), down); }
};

// Things that happen to the application rather than to the player's hands.
struct AppEvents {
  bool quitRequested = false;
  int focusChanged = -1;      // -1 none, 0 lost, 1 gained
  int minimizedChanged = -1;  // -1 none, 0 restored, 1 minimised
  bool resized = false;
  std::vector<int> controllersAdded;    // instance ids
  std::vector<int> controllersRemoved;  // instance ids
  bool toggleFullscreen = false;
};
