/*
 * Runs scripted actions, touches and controller axes through the joypad driver and checks the
 * state it leaves in Joypad. Each Step is one frame: JoypadInput turns the input into a user's
 * JoypadData, where a button counts up from 1 while held and runs from -1 to -4 after its release
 * before it returns to 0. Later frames build on that state, so the tests let a release run out,
 * reset it or overwrite the data before they go on.
 */
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "control/JoypadInput.h"
#include "match/Joypad.h"
#include "platform/scene/GameObject.h"

namespace {
class JoypadFixture : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    GameObject* hud = GameObject::Create("Hud");
    joypad = hud->AddComponent<Joypad>();
    driver = hud->AddComponent<JoypadInput>();
    // Queries and resets act on the current joypad, so it must be the one that pad0 returns.
    joypad->currentJoypad = 0;
  }
  JoypadData& pad0() { return joypad->data[0]; }
  // A touch at a point given with the origin at the bottom left, like the regions.
  void Touch(long long id, glm::vec2 bottomLeft) {
    // The input takes touches measured from the top, so y is turned over here.
    input->BeginTouch(id, {bottomLeft.x, Screen::height() - bottomLeft.y});
  }

  Joypad* joypad = nullptr;
  JoypadInput* driver = nullptr;
};
}  // namespace

TEST_F(JoypadFixture, AReleaseStaysVisibleForFourFrames) {
  input->Press(0, GameEngineInput::kPass);
  Step();
  EXPECT_EQ(pad0().button1, Joypad::PUSH_START);
  EXPECT_TRUE(pad0().pushStartWithJoypad);
  EXPECT_EQ(pad0().buttonPressTime, 0.0f);
  Step(11);
  // The first frame gave 1 with a press time of 0; eleven more make 12 and 11/60 s.
  EXPECT_EQ(pad0().button1, 12);
  EXPECT_NEAR(pad0().buttonPressTime, 11.0f / 60.0f, 1e-4f);
  input->Release(0, GameEngineInput::kPass);
  int seen[6];
  for (int& s : seen) {
    Step();
    s = pad0().button1;
  }
  // The release is visible for four frames, then the button rests at 0.
  EXPECT_EQ(std::vector<int>(seen, seen + 6), (std::vector<int>{-1, -2, -3, -4, 0, 0}));
  EXPECT_EQ(pad0().lastButtonPushed, 1);
  EXPECT_NEAR(pad0().lastButtonPressTime, 12.0f / 60.0f, 1e-4f);  // the release frame counts
  // Six frames were stepped, and the release frame itself counts as 0, which leaves 5/60 s.
  EXPECT_NEAR(pad0().timeSinceLastButtonPushed, 5.0f / 60.0f, 1e-4f);

  // A reset clears a release at once.
  input->Press(0, GameEngineInput::kShoot);
  Step();
  input->Release(0, GameEngineInput::kShoot);
  Step();
  EXPECT_EQ(pad0().button2, Joypad::PUSH_END);
  EXPECT_EQ(pad0().lastButtonPushed, 2);
  // The reset also forgets which button was pushed last; the step after it proves that the release
  // does not come back.
  joypad->ButtonReset(2, false);
  EXPECT_EQ(pad0().button2, 0);
  EXPECT_EQ(pad0().lastButtonPushed, 0);
  Step();
  EXPECT_EQ(pad0().button2, 0);
}

TEST_F(JoypadFixture, TouchRegionsOfTheOnScreenJoypad) {
  // Positions are taken from the driver's own layout, so the cases hold for whatever screen size
  // the test runs with.
  const JoypadInput::Layout l = driver->CurrentLayout();
  const float W = l.screen.x, R = l.stickRadius;
  const glm::vec2 c = l.stickCentre;
  struct Case {
    const char* what;
    glm::vec2 at;
    int button1, button2;
    glm::vec2 joy;
  };
  // Each button is passButtonTop high, so the factors 0.5, 1.5 and 2.5 hit pass, shoot and the
  // space above them. On the stick, half the radius gives 0.5, and twice the radius is held at 1.
  const Case cases[] = {
      {"pass button", {W - 10, l.passButtonTop / 2}, 1, 0, {0, 0}},
      {"shoot button", {W - 10, l.passButtonTop * 1.5f}, 0, 1, {0, 0}},
      {"above both buttons", {W - 10, l.passButtonTop * 2.5f}, 0, 0, {0, 0}},
      {"stick dead zone", c + glm::vec2(9.9f * l.canvasScale, 0), 0, 0, {0, 0}},
      {"stick half way", c + glm::vec2(0, R / 2), 0, 0, {0, 0.5f}},
      {"stick beyond its base", c + glm::vec2(2 * R, 0), 0, 0, {1, 0}},
      {"top of the screen", {W / 2, l.screen.y - 5}, 0, 0, {0, 0}},
  };
  long long id = 0;
  for (const Case& k : cases) {
    // Fresh data drops the counters of the previous case, but it also wipes the player index,
    // which has to be set again.
    pad0() = JoypadData{};
    pad0().indexPlayer = 0;
    pad0().joy = {0.3f, 0.3f};  // a touch outside the stick leaves it
    // True for the cases whose name begins with "stick"; renaming one changes what is checked for
    // it.
    const bool stick = std::string(k.what).rfind("stick", 0) == 0;
    Touch(++id, k.at);
    Step();
    EXPECT_EQ(pad0().button1, k.button1) << k.what;
    EXPECT_EQ(pad0().button2, k.button2) << k.what;
    EXPECT_FALSE(pad0().pushStartWithJoypad) << k.what;
    if (stick) {
      EXPECT_NEAR(pad0().joy.x, k.joy.x, 1e-4f) << k.what;
      EXPECT_NEAR(pad0().joy.y, k.joy.y, 1e-4f) << k.what;
    } else {
      EXPECT_EQ(pad0().joy, glm::vec2(0.3f)) << k.what;
    }
    input->EndTouch(id);
    Step();
    EXPECT_EQ(pad0().button1, k.button1 ? Joypad::PUSH_END : 0) << k.what;
    EXPECT_EQ(pad0().button2, k.button2 ? Joypad::PUSH_END : 0) << k.what;
    // Lifting the finger centres the stick only if that touch was steering it.
    EXPECT_EQ(pad0().joy, stick ? glm::vec2(0.0f) : glm::vec2(0.3f)) << k.what;
    // Lets the release run out, from -2 to 0, before the next touch.
    Step(5);
  }
}

TEST_F(JoypadFixture, ControllerStickHasADeadZonePerAxis) {
  const int pad = input->ConnectController();
  input->SetAxis(pad, PadAxis::LeftX, 0.15f);
  input->SetAxis(pad, PadAxis::LeftY, -0.9f);  // up
  Step();
  // Each axis is judged alone: 0.15 drops to 0 while 0.9 passes. Up is negative on the controller
  // and positive in the joypad, hence the changed sign.
  EXPECT_EQ(pad0().joy, glm::vec2(0.0f, 0.9f));
  EXPECT_TRUE(pad0().runWithJoypad);
  // Let go: the stick reads centred once, then leaves the joystick to touches.
  input->SetAxis(pad, PadAxis::LeftX, 0.0f);
  input->SetAxis(pad, PadAxis::LeftY, 0.0f);
  Step();
  EXPECT_EQ(pad0().joy, glm::vec2(0.0f));
  EXPECT_FALSE(pad0().runWithJoypad);
  // Stands in for a touch: a centred controller must not overwrite it in the next frame.
  pad0().joy = {0.4f, 0.0f};
  Step();
  EXPECT_EQ(pad0().joy, glm::vec2(0.4f, 0.0f));

  struct Case {
    glm::vec2 in, out;
  };
  // The limit itself counts as movement: 0.2 passes unchanged and 0.19 becomes 0.
  for (const Case& k : {Case{{0.19f, -0.19f}, {0, 0}}, Case{{0.2f, 0.25f}, {0.2f, 0.25f}},
                        Case{{-1.0f, 0.005f}, {-1.0f, 0.0f}}})
    EXPECT_EQ(JoypadInput::DeadZone(k.in), k.out) << k.in.x << "," << k.in.y;
}

TEST_F(JoypadFixture, IgnoredInputAndTheNeutralJoypad) {
  joypad->ignoreInput = true;
  input->Press(0, GameEngineInput::kPass);
  // A release in progress would move on to -2 in the next frame, so a value still at -1 shows that
  // nothing was processed.
  pad0().button2 = -1;
  Step(3);
  EXPECT_EQ(pad0().button1, 0);
  EXPECT_EQ(pad0().button2, -1);  // frozen while a menu is open
  joypad->ignoreInput = false;
  input->Release(0, GameEngineInput::kPass);
  pad0().button2 = 0;

  // A computer taker's release on the neutral joypad fades like any other; no device reaches it.
  JoypadData& neutral = joypad->data[Joypad::kNeutral];
  neutral.button1 = Joypad::PUSH_END;
  input->Press(0, GameEngineInput::kShoot);
  // Four frames take the release through -2, -3 and -4 to 0.
  Step(4);
  EXPECT_EQ(neutral.button1, 0);
  EXPECT_EQ(neutral.button2, 0);
  EXPECT_EQ(neutral.joy, glm::vec2(0.0f));
  EXPECT_GT(pad0().button2, 0);
}

TEST_F(JoypadFixture, ButtonQueriesReadTheStates) {
  struct Case {
    int32_t button1, button2;
    int button;
    bool push, start, afterStart, end;
  };
  // Button 0 asks about either button, so {3, -2} is both pushed and released. Start needs exactly
  // 1, after-start a higher count, and end a negative value.
  const Case cases[] = {
      {0, 0, 0, false, false, false, false},  {1, 0, 1, true, true, false, false},
      {1, 0, 2, false, false, false, false},  {5, 0, 0, true, false, true, false},
      {0, -1, 0, false, false, false, true},  {0, -4, 2, false, false, false, true},
      {0, -4, 1, false, false, false, false}, {3, -2, 0, true, false, true, true},
  };
  for (const Case& c : cases) {
    pad0().button1 = c.button1;
    pad0().button2 = c.button2;
    EXPECT_EQ(joypad->ButtonPush(c.button, false, GameTeam::NotSet), c.push)
        << c.button1 << c.button2;
    EXPECT_EQ(joypad->ButtonPushStart(c.button), c.start) << c.button1 << c.button2;
    EXPECT_EQ(joypad->ButtonPushAfterStart(c.button), c.afterStart) << c.button1 << c.button2;
    EXPECT_EQ(joypad->ButtonPushEnd(c.button), c.end) << c.button1 << c.button2;
  }
  // The neutral joypad answers nothing while current.
  joypad->currentJoypad = Joypad::kNeutral;
  // The last case left user 0 with 3 and -2, which would answer true here, so the queries do
  // follow currentJoypad.
  EXPECT_FALSE(joypad->ButtonPush(0, false, GameTeam::NotSet));
  EXPECT_FALSE(joypad->ButtonPushEnd(0));
  EXPECT_EQ(joypad->joy(), glm::vec2(0.0f));
}
