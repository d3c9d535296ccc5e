#pragma once
// One controller player's choice of side in the side selection: the stick
// or d-pad moves its marker between left (team 1), centre (no side) and
// right (team 2), at most one step per direction every 0.3 s; submit
// confirms, cancel takes the confirmation back. A slot without a
// controller shows no marker and counts as ready.
#include "platform/scene/Component.h"
#include "profile/GameTeam.h"

class Image;

class PlayerControllerSelect : public CloneableComponent<PlayerControllerSelect> {
 public:
  static constexpr float kRepeatDelay = 0.3f;  // seconds between steps of one direction
  static constexpr float kAxisThreshold = 0.1f;

  int playerIndex = 0;
  GameTeam team = GameTeam::NotSet;
  bool didConfirm = false;
  float delayLeft = 0.0f, delayRight = 0.0f;  // seconds left before the next step
  Image* markerLeft = nullptr;
  Image* markerCentre = nullptr;
  Image* markerRight = nullptr;

  bool HasController() const;
  bool IsReady() const { return !HasController() || didConfirm; }
  bool IsAssigned() const { return team != GameTeam::NotSet; }
  // The cancel of this frame took a confirmation back (so it is not a "back").
  bool tookBackThisFrame() const;
  void ResetChoice();

  // One frame of input: axis x, submit and cancel pressed this frame.
  void Step(float axis, bool submit, bool cancel, float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowMarker();
  long long enabledFrame_ = -1;
  long long tookBackFrame_ = -1;
};
