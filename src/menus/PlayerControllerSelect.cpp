/*
 * Turns one controller's input into a side and a confirmation. Update reads the input and passes
 * plain values to Step, which changes the state and redraws the markers, so Step can also be
 * driven without a device. The confirmation locks the side until it is cancelled.
 */
#include "menus/PlayerControllerSelect.h"

#include <algorithm>

#include "control/GameEngineInput.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "services/GameEngineAudio.h"

namespace {
Image* ImageBelow(const GameObject& root, const char* name) {
  GameObject* o = root.FindDescendant(name);
  return o ? o->GetComponent<Image>() : nullptr;
}
}  // namespace

void PlayerControllerSelect::Awake() {
  // A marker already set, for instance by the layout, is kept; only missing ones are searched for
  // by name.
  if (!markerLeft) markerLeft = ImageBelow(*gameObject(), "markerLeft");
  if (!markerCentre) markerCentre = ImageBelow(*gameObject(), "markerCentre");
  if (!markerRight) markerRight = ImageBelow(*gameObject(), "markerRight");
  ShowMarker();
}

void PlayerControllerSelect::OnEnable() {
  // The press that opened the menu must not also confirm here.
  enabledFrame_ = Time::frameCount();
}

bool PlayerControllerSelect::HasController() const {
  GameEngineInput* in = GameEngineInput::Instance();
  return in && in->PlayerHasControllerAssigned(playerIndex);
}

// Lets the caller tell a cancel that undid a confirmation from one meant to leave the menu. It
// holds only for the frame in which Step recorded it.
bool PlayerControllerSelect::tookBackThisFrame() const {
  return tookBackFrame_ == Time::frameCount();
}

// Clearing the delays lets the first move after a reset happen at once.
void PlayerControllerSelect::ResetChoice() {
  team = GameTeam::NotSet;
  didConfirm = false;
  delayLeft = delayRight = 0.0f;
  ShowMarker();
}

void PlayerControllerSelect::Update() {
  GameEngineInput* in = GameEngineInput::Instance();
  // On the frame of enabling, input is dropped but the marker is still drawn.
  if (!in || !HasController() || Time::frameCount() == enabledFrame_) {
    ShowMarker();
    return;
  }
  Step(in->GetAxis(GameEngineInput::kUIHorizontal, playerIndex),
       in->GetButtonDown(GameEngineInput::kUISubmit, playerIndex),
       in->GetButtonDown(GameEngineInput::kUICancel, playerIndex), Time::unscaledDeltaTime());
}

// Confirmation is handled before movement, so a submit fixes the side held before this frame's
// stick movement, while a cancel allows a move in the same frame.
void PlayerControllerSelect::Step(float axis, bool submit, bool cancel, float dt) {
  delayLeft = std::max(0.0f, delayLeft - dt);
  delayRight = std::max(0.0f, delayRight - dt);
  if (submit && !didConfirm) {
    didConfirm = true;
    if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  } else if (cancel && didConfirm) {
    didConfirm = false;
    tookBackFrame_ = Time::frameCount();
  }
  if (!didConfirm) {
    // Team1 (1) is left of NotSet (0), Team2 (2) right of it.
    const int pos = team == GameTeam::Team1 ? -1 : team == GameTeam::Team2 ? 1 : 0;
    int next = pos;
    // Each direction has its own delay, so turning back is not held up by the last step. Holding
    // right from Team1 gives NotSet at once and Team2 after 0.3 s. A push against the end starts
    // no delay.
    if (axis < -kAxisThreshold && delayLeft <= 0.0f && pos > -1) {
      next = pos - 1;
      delayLeft = kRepeatDelay;
    } else if (axis > kAxisThreshold && delayRight <= 0.0f && pos < 1) {
      next = pos + 1;
      delayRight = kRepeatDelay;
    }
    team = next < 0 ? GameTeam::Team1 : next > 0 ? GameTeam::Team2 : GameTeam::NotSet;
  }
  ShowMarker();
}

// Shows just the marker matching the team, and none without a controller. Half opacity means the
// choice is still open, full opacity that it is confirmed.
void PlayerControllerSelect::ShowMarker() {
  const bool shown = HasController();
  const glm::vec4 colour = didConfirm ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
  const struct {
    Image* image;
    GameTeam side;
  } markers[] = {{markerLeft, GameTeam::Team1},
                 {markerCentre, GameTeam::NotSet},
                 {markerRight, GameTeam::Team2}};
  for (const auto& m : markers) {
    if (!m.image) continue;
    m.image->gameObject()->SetActive(shown && team == m.side);
    m.image->color = colour;
  }
}
