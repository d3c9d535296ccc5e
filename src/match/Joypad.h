#pragma once
// The input of every user as the match reads it: five joypads (users 0-3
// and the neutral joypad 4, current while a computer-run figure is
// handled). This holds the state and the queries the rules use; reading
// devices into it is the control code's.
#include <array>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "profile/GameTeam.h"

struct MatchSettings;

struct JoypadData {
  int32_t button1 = 0, button2 = 0;  // 0 up, 1 went down, n > 1 held, -1 released, -2..-4 fading
  glm::vec2 joy{0.0f};
  float buttonPressTime = 0.0f;
  int32_t indexPlayer = -1;
  bool pushStartWithJoypad = false;
  bool runWithJoypad = false;
  int32_t lastButtonPushed = 0;
  float lastButtonPressTime = 0.0f;
  float timeSinceLastButtonPushed = 0.0f;

  bool ButtonPush(int button) const;
  bool ButtonPushStart(int button) const;       // went down this frame
  bool ButtonPushAfterStart(int button) const;  // held beyond its first frame
  bool ButtonPushEnd(int button) const;         // a release still showing
  void ButtonReset(int button);
  void Clear();
};

class Joypad : public CloneableComponent<Joypad> {
 public:
  static constexpr int32_t PUSH_START = 1;
  static constexpr int32_t PUSH_END = -1;
  static constexpr int32_t kNeutral = 4;

  bool showControls = false;
  bool ignoreInput = false;
  int32_t currentJoypad = kNeutral;
  std::array<JoypadData, 5> data{};
  // Who plays which side (the match's settings); none means nobody plays.
  const MatchSettings* settings = nullptr;

  Joypad();

  JoypadData& current() { return data[currentJoypad]; }
  int32_t& button1() { return current().button1; }
  int32_t& button2() { return current().button2; }

  // Button 0 either, 1 pass, 2 shoot. With anyJoypad: any user's joypad
  // (users 0 to players - 1), of side onlyTeam unless that is NotSet.
  bool ButtonPush(int button, bool anyJoypad, GameTeam onlyTeam) const;
  // The same on the current joypad (JoypadQueries.cpp).
  bool ButtonPushStart(int button) const;
  bool ButtonPushAfterStart(int button) const;
  bool ButtonPushEnd(int button) const;
  glm::vec2& joy() { return current().joy; }
  float& buttonPressTime() { return current().buttonPressTime; }
  int32_t lastButtonPushed() const { return data[currentJoypad].lastButtonPushed; }
  float lastButtonPressTime() const { return data[currentJoypad].lastButtonPressTime; }
  float timeSinceLastButtonPushed() const { return data[currentJoypad].timeSinceLastButtonPushed; }
  void ButtonReset(int button, bool allJoypads);
  void Reset();
  void UpdateControls();
  // Whether the device has touch input (the input service answers; none: no).
  static inline std::function<bool()> hasTouchInput;
};
