/*
 * Switches the replay between four views and turns the three fixed ones to the ball. Create must
 * run first, since it makes the cameras that Find looks up by name. Select then enables one view
 * and disables the others, and Aim, called with the ball of the shown frame, moves whichever own
 * camera is enabled to the pose that Place works out.
 */
#include "hud/ReplayCameras.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
// Pitch units: goals at x = +-45, touch lines at z = +-25.
constexpr float kBehindGoal = 60.0f;
constexpr float kGoalHeight = 9.0f;
constexpr float kTopHeight = 46.0f;
constexpr float kTopBack = 14.0f;
constexpr float kFrameRadius = 13.0f;  // of the play around the ball that fills the picture
}  // namespace

ReplayCameras::Placement ReplayCameras::Place(std::string_view name, const glm::vec3& ball) {
  // With x held within 50, a goal camera at 60 stays at least 10 units from the ball, so d below
  // cannot become zero.
  const glm::vec3 b{std::clamp(ball.x, -50.0f, 50.0f), std::clamp(ball.y, 0.0f, 12.0f),
                    std::clamp(ball.z, -30.0f, 30.0f)};
  Placement p{};
  p.target = {b.x, 0.6f + 0.5f * b.y, b.z};
  if (name == "Top") {
    // The camera stands 11 to 17 units behind the ball, never right above it, because LookAt has
    // no clear up direction when looking straight down.
    p.position = {b.x * 0.9f, kTopHeight, b.z * 0.9f - kTopBack};
  } else {
    const float side = name == "GoalLeft" ? -1.0f : 1.0f;
    // Behind the goal, a little towards the ball's side of the pitch.
    p.position = {side * kBehindGoal, kGoalHeight, b.z * 0.35f};
  }
  const float d = glm::length(p.target - p.position);
  // A ball at (20, 0, 10) seen from the top gives the position (18, 46, -5), d of about 47.9 and a
  // field of view of about 30.4 degrees.
  p.fieldOfView = std::clamp(glm::degrees(2.0f * std::atan(kFrameRadius / d)), 14.0f, 55.0f);
  return p;
}

void ReplayCameras::Create(Camera* follow) {
  cameraFollow = follow;
  auto make = [follow](const char* name) {
    GameObject* o = GameObject::Create(std::string("ReplayCamera") + name);
    auto* c = o->AddComponent<Camera>();
    // Without a match camera the three still get made, with the component's default settings.
    if (follow) {
      c->backgroundColor = follow->backgroundColor;
      c->nearClipPlane = follow->nearClipPlane;
      c->farClipPlane = follow->farClipPlane;
      c->cullingMask = follow->cullingMask;
      c->depth = follow->depth;
    }
    c->setEnabled(false);
    return c;
  };
  cameraGoalLeft = make("GoalLeft");
  cameraGoalRight = make("GoalRight");
  cameraTop = make("Top");
}

Camera* ReplayCameras::Find(std::string_view name) const {
  if (name == "Follow") return cameraFollow;
  if (name == "GoalLeft") return cameraGoalLeft;
  if (name == "GoalRight") return cameraGoalRight;
  if (name == "Top") return cameraTop;
  return nullptr;
}

bool ReplayCameras::Select(std::string_view name) {
  if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return false;
  // The match camera is switched off here too. Before Create the lookups give nullptr, and only
  // the name is stored.
  for (const char* n : kNames)
    if (Camera* c = Find(n)) c->setEnabled(false);
  if (Camera* c = Find(name)) c->setEnabled(true);
  selected_ = std::string(name);
  return true;
}

void ReplayCameras::Aim(const glm::vec3& ball) {
  for (const char* n : {"GoalLeft", "GoalRight", "Top"}) {
    Camera* c = Find(n);
    // Cameras that are off keep their old pose, so call Aim after Select or the new view starts
    // from a stale one.
    if (!c || !c->enabled()) continue;
    const Placement p = Place(n, ball);
    c->transform().setPosition(p.position);
    c->transform().LookAt(p.target);
    c->fieldOfView = p.fieldOfView;
  }
}
