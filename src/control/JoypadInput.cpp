/*
 * Turns touches, controller sticks and bound keys into the stick and button state of each player
 * slot. Each frame Update looks for the joypad and the game if they are still missing,
 * UpdateJoypads passes the touches to every slot in use, and the results are copied into the game
 * at the end. A button's state is a signed counter: positive while held, negative for a few frames
 * after release, zero when up. The counters advance before new input is read, and slot 0 alone
 * handles touches and the on-screen controls.
 */
#include "control/JoypadInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "control/GameEngineInput.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "platform/app/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerProfile.h"

namespace {
RectTransform* RectOf(GameObject* o) {
  return o ? o->GetComponent<RectTransform>() : nullptr;
}

void Press(int32_t& state, bool began) {
  if (began) state = Joypad::PUSH_START;
}
}  // namespace

void JoypadInput::Awake() {
  FindJoypad();
}

void JoypadInput::FindJoypad() {
  if (!joypad) joypad = GetComponent<Joypad>();
  if (!joypad) joypad = World::current()->FindObjectOfType<Joypad>(true);
}

void JoypadInput::Start() {
  if (!game)
    if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
  // Installed only when no source is set, so an earlier one stays. The service is looked up at
  // each call, and without it the list is empty.
  if (game && !game->autoRunTouches)
    game->autoRunTouches = [] {
      GameEngineInput* in = GameEngineInput::Instance();
      return in ? in->touches() : std::vector<TouchPoint>{};
    };
}

void JoypadInput::Update() {
  FindJoypad();
  if (!game)
    if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
  if (!joypad) return;
  UpdateJoypads(Time::deltaTime());
}

JoypadInput::Layout JoypadInput::CurrentLayout() const {
  Layout l;
  l.screen = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // Without a canvas the scale is relative to a height of 720, so a screen 1080 high gives 1.5.
  l.canvasScale = canvas ? canvas->scaleFactor() : l.screen.y / 720.0f;
  if (RectTransform* back = RectOf(joyBack)) {
    const Rect r = back->screenRect();
    l.stickCentre = r.center();
    l.stickRadius = r.width / 2.0f;
  } else {
    l.stickCentre = {0.15f * l.screen.x, 0.25f * l.screen.y};
    l.stickRadius = 0.12f * l.screen.y;
  }
  if (RectTransform* pass = RectOf(button1go)) {
    const Rect r = pass->screenRect();
    l.passButtonTop = r.y + r.height;
  } else {
    l.passButtonTop = 0.22f * l.screen.y;
  }
  // Keeps the divisor in TouchStick above zero even when the on-screen stick measures no width.
  l.stickRadius = std::max(l.stickRadius, 1.0f);
  return l;
}

glm::vec2 JoypadInput::TouchStick(glm::vec2 p, const Layout& layout) {
  const glm::vec2 v = p - layout.stickCentre;
  const float len = glm::length(v);
  if (len < kTouchDeadZone * layout.canvasScale) return glm::vec2(0.0f);
  // Past the dead zone the value grows linearly up to the rim and then keeps length 1: with a
  // radius of 100, a touch 50 to the right gives (0.5, 0) and one 250 to the right gives (1, 0).
  if (len < layout.stickRadius) return v / layout.stickRadius;
  return v / len;
}

glm::vec2 JoypadInput::DeadZone(glm::vec2 stick) {
  // Each axis is cut on its own, so slight sideways drift vanishes while running straight up. The
  // clamp is per axis too, so a diagonal (1, 1) stays longer than 1, unlike in TouchStick.
  if (std::fabs(stick.x) < kStickDeadZone) stick.x = 0.0f;
  if (std::fabs(stick.y) < kStickDeadZone) stick.y = 0.0f;
  return glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void JoypadInput::ShowControls(bool show) {
  for (GameObject* o : {joyBack, button1go, button2go})
    if (o && o->activeSelf() != show) o->SetActive(show);
}

void JoypadInput::MoveKnob(glm::vec2 joy, const Layout& layout) {
  // The radius is in screen pixels; dividing by the canvas scale converts it to the units of
  // anchoredPosition.
  if (RectTransform* knob = RectOf(joyFront))
    knob->anchoredPosition = kKnobTravel * (layout.stickRadius / layout.canvasScale) * joy;
}

void JoypadInput::UpdateJoypads(float dt) {
  GameEngineInput* in = GameEngineInput::Instance();
  static const std::vector<TouchPoint> kNoTouches;
  const std::vector<TouchPoint>& touches = in ? in->touches() : kNoTouches;
  const int players = joypad->settings ? std::clamp(joypad->settings->players, 1, 4) : 1;
  if (in) in->SetUsers(players);
  UpdateJoypad(joypad->data[0], 0, dt, touches);
  for (int i = 1; i < players; ++i) UpdateJoypad(joypad->data[i], i, dt, touches);
  UpdateJoypad(joypad->data[Joypad::kNeutral], Joypad::kNeutral, dt, touches);
  if (game)
    for (int i = 0; i < 5; ++i) {
      const JoypadData& d = joypad->data[i];
      game->joyState[i] = {d.joy, d.ButtonPush(0), d.buttonPressTime};
    }
}

void JoypadInput::UpdateJoypad(JoypadData& d, int index, float dt,
                               const std::vector<TouchPoint>& touches) {
  const bool visuals = index == 0;
  // Measured from the on-screen controls only when a touch or a stick needs it.
  std::optional<Layout> measured;
  auto layout = [&]() -> const Layout& {
    if (!measured) measured = CurrentLayout();
    return *measured;
  };
  if (visuals) ShowControls(joypad->showControls);
  // Leaves after the visuals, so the controls can still be shown or hidden while the button
  // counters stand still.
  if (joypad->ignoreInput) return;

  // Releases stay visible for four frames (-1 .. -4), then the button is up.
  for (int32_t* b : {&d.button1, &d.button2})
    if (*b < 0) *b = *b - 1 < -4 ? 0 : *b - 1;
  // Runs before input is read, so a press set below keeps PUSH_START for this frame and starts
  // counting in the next.
  for (int32_t* b : {&d.button1, &d.button2})
    if (*b > 0) {
      ++*b;
      d.buttonPressTime += dt;
    }
  if (index == Joypad::kNeutral) return;

  if (visuals && !touches.empty()) {
    const Layout& l = layout();
    // On a 1000 by 600 screen with passButtonTop at 132, pass covers x 600 to 1000 and y 0 to 132,
    // shoot the same width from 132 to 264, and the stick x 0 to 600 and y 0 to 360.
    const float w = 0.4f * l.screen.x, h = l.passButtonTop;
    const Rect passArea{l.screen.x - w, 0.0f, w, h};
    const Rect shootArea{l.screen.x - w, h, w, h};
    const Rect stickArea{0.0f, 0.0f, 0.6f * l.screen.x, 0.6f * l.screen.y};
    for (const TouchPoint& t : touches) {
      // Touches measure y from the top, the areas from the bottom: at height 720, y 700 becomes
      // 20.
      const glm::vec2 p{t.position.x, l.screen.y - t.position.y};
      const bool began = t.phase == TouchPoint::Phase::Began;
      const bool ended =
          t.phase == TouchPoint::Phase::Ended || t.phase == TouchPoint::Phase::Canceled;
      if (passArea.Contains(p) || shootArea.Contains(p)) {
        int32_t& b = passArea.Contains(p) ? d.button1 : d.button2;
        if (began) {
          Press(b, true);
          // Marks the press as a touch, so controllerButton does not end it merely because the
          // bound button is not held.
          d.pushStartWithJoypad = false;
        } else if (ended) {
          b = Joypad::PUSH_END;
        }
      } else if (stickArea.Contains(p)) {
        d.joy = ended ? glm::vec2(0.0f) : TouchStick(p, l);
        MoveKnob(d.joy, l);
      }
    }
  }

  GameEngineInput* in = GameEngineInput::Instance();
  if (in && d.indexPlayer >= 0) {
    const float x = in->GetAxis(moveX_, d.indexPlayer);
    const float y = in->GetAxis(moveY_, d.indexPlayer);
    // runWithJoypad keeps this branch open once after the stick is let go, so the zero reaches
    // d.joy. After that an idle stick skips it and a direction set by touch survives.
    if (std::fabs(x) > kStickActive || std::fabs(y) > kStickActive || d.runWithJoypad) {
      d.joy = DeadZone({x, y});
      d.runWithJoypad = d.joy != glm::vec2(0.0f);
      if (visuals) MoveKnob(d.joy, layout());
    }
    auto controllerButton = [&](int32_t& state, GameEngineInput::Action& action) {
      if (!in->GetButton(action, d.indexPlayer) && state > 0 && d.pushStartWithJoypad) {
        state = Joypad::PUSH_END;
      } else if (in->GetButtonDown(action, d.indexPlayer) && state == 0) {
        // Accepted only from state 0, so a press while the release is still counting down is not
        // taken.
        state = Joypad::PUSH_START;
        d.pushStartWithJoypad = true;
      }
    };
    controllerButton(d.button1, pass_);
    controllerButton(d.button2, shoot_);
  }

  // One timer serves both buttons, so a new press on either restarts it.
  if (d.button1 == Joypad::PUSH_START || d.button2 == Joypad::PUSH_START) d.buttonPressTime = 0.0f;
  d.timeSinceLastButtonPushed += dt;
  if (d.button1 == Joypad::PUSH_END || d.button2 == Joypad::PUSH_END) {
    // When both buttons end in the same frame, button 1 is recorded.
    d.lastButtonPushed = d.button1 == Joypad::PUSH_END ? 1 : 2;
    d.lastButtonPressTime = d.buttonPressTime;
    d.timeSinceLastButtonPushed = 0.0f;
  }
}
