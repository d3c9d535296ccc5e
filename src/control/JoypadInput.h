#pragma once
// Reads the devices into the match's joypads once a frame: the on-screen
// stick and buttons (touches, or the mouse standing in for one) on joypad 0,
// each user's controller (and player 0's keyboard) through GameEngineInput.
// Made before the match controller, so that its frame step comes first and
// the match sees this frame's presses; it finds the scene's Joypad itself.
#include <vector>

#include <glm/glm.hpp>

#include "control/GameEngineInput.h"
#include "platform/input/InputState.h"
#include "platform/scene/Component.h"

class Joypad;
struct JoypadData;
class Game;
class GameObject;
class Canvas;

class JoypadInput : public CloneableComponent<JoypadInput> {
 public:
  static constexpr float kStickDeadZone = 0.2f;   // per component
  static constexpr float kStickActive = 0.01f;    // either axis beyond: the stick steers
  static constexpr float kTouchDeadZone = 10.0f;  // pixels at canvas scale 1
  static constexpr float kKnobTravel = 0.9f;      // share of the base's radius

  // The on-screen joypad; without them a default layout by screen size is used.
  Canvas* canvas = nullptr;
  GameObject* joyBack = nullptr;
  GameObject* joyFront = nullptr;
  GameObject* button1go = nullptr;
  GameObject* button2go = nullptr;

  Joypad* joypad = nullptr;
  Game* game = nullptr;

  // Screen geometry in pixels, origin bottom left.
  struct Layout {
    float canvasScale = 1.0f;
    glm::vec2 stickCentre{0.0f};
    float stickRadius = 1.0f;
    float passButtonTop = 0.0f;  // h: the pass button's top edge
    glm::vec2 screen{0.0f};
  };
  Layout CurrentLayout() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  // One frame for every joypad: 0, the other users', then the neutral one.
  void UpdateJoypads(float dt);
  // One joypad's update; touches only reach joypad 0.
  void UpdateJoypad(JoypadData& d, int index, float dt, const std::vector<TouchPoint>& touches);
  // The stick's reading of a touch at point p (bottom-left pixels).
  static glm::vec2 TouchStick(glm::vec2 p, const Layout& layout);
  // The controller stick with its dead zone.
  static glm::vec2 DeadZone(glm::vec2 stick);

 private:
  void FindJoypad();
  void ShowControls(bool show);
  void MoveKnob(glm::vec2 joy, const Layout& layout);

  // Read every frame for every joypad: their bindings are found once.
  GameEngineInput::Action moveX_{GameEngineInput::kMoveHorizontal};
  GameEngineInput::Action moveY_{GameEngineInput::kMoveVertical};
  GameEngineInput::Action pass_{GameEngineInput::kPass};
  GameEngineInput::Action shoot_{GameEngineInput::kShoot};
};
