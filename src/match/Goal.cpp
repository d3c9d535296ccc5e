/*
 * Shakes a goal net as a sine wave that fades out. Start stores the rest positions and scales, a
 * "NetHit" message raises the target amplitude from the ball's speed, and Update climbs to that
 * target, fades, and writes rest value plus offset to the parts. Offsets are added to the stored
 * rest values, so no drift builds up, but Start has to run before the first shake.
 */
#include "match/Goal.h"

#include <algorithm>
#include <cmath>

#include "match/Ball.h"
#include "match/Game.h"
#include "platform/scene/GameObject.h"

namespace {
glm::vec3 Pos(GameObject* o) {
  return o ? o->transform().localPosition() : glm::vec3(0.0f);
}
glm::vec3 Sca(GameObject* o) {
  return o ? o->transform().localScale() : glm::vec3(1.0f);
}
void SetPos(GameObject* o, const glm::vec3& p) {
  if (o) o->transform().setLocalPosition(p);
}
void SetSca(GameObject* o, const glm::vec3& s) {
  if (o) o->transform().setLocalScale(s);
}
}  // namespace

void Goal::Start() {
  netBack1Pos = Pos(netBack1);
  netBack2Pos = Pos(netBack2);
  netTop1Sca = Sca(netTop1);
  netTop2Sca = Sca(netTop2);
  netSide1Sca = Sca(netSide1);
  netSide2Sca = Sca(netSide2);
  netSide3Sca = Sca(netSide3);
  netSide4Sca = Sca(netSide4);
  amplitude = angle = 0.0f;
  if (!ball)
    if (GameObject* b = GameObject::Find("Ball")) ball = b->GetComponent<Ball>();
}

void Goal::OnMessage(std::string_view message) {
  if (message == "NetHit" && ball) NetHit(*ball);
}

void Goal::NetHit(const Ball& b) {
  if (amplitudeTarget < 0.1f) angle = 0.0f;
  const float bySpeed = 0.01f * b.speed;
  // A hit that is no stronger than the pending target still adds a little: speed 12 sets 0.12,
  // then speed 5 gives 0.12 + 0.05 = 0.17, clamped to 0.15.
  amplitudeTarget = bySpeed > amplitudeTarget ? bySpeed : amplitudeTarget + 0.05f;
  amplitudeTarget = std::clamp(amplitudeTarget, 0.0f, 0.15f);
}

void Goal::Update() {
  const float f = Game::deltaTimeFactor();
  if (amplitude < amplitudeTarget) {
    amplitude += 0.1f * f;
  } else {
    // Dropping the target once it is reached turns the rise into a fade until the next hit.
    amplitudeTarget = 0.0f;
    amplitude -= 0.008f * f;
  }
  amplitude = std::min(amplitude, 0.35f);
  if (amplitude <= 0.0f) {
    amplitude = 0.0f;
    return;
  }
  float a = std::sin(angle) * amplitude;
  if (gameObject()->transform().position().x < 0.0f) a = -a;
  SetPos(netBack1, netBack1Pos + glm::vec3(a, 0.0f, 0.0f));
  SetPos(netBack2, netBack2Pos + glm::vec3(a, 0.0f, 0.0f));
  // Shrinking stops at 0.5 below the rest scale: a = -0.15 would give -0.75 and is held at -0.5.
  const float c = std::max(5.0f * a, -0.5f);
  SetSca(netTop1, netTop1Sca + glm::vec3(0.0f, c, 0.0f));
  SetSca(netTop2, netTop2Sca + glm::vec3(0.0f, c, 0.0f));
  SetSca(netSide1, netSide1Sca + glm::vec3(c, 0.0f, 0.0f));
  SetSca(netSide2, netSide2Sca + glm::vec3(c, 0.0f, 0.0f));
  SetSca(netSide3, netSide3Sca + glm::vec3(c, 0.0f, 0.0f));
  SetSca(netSide4, netSide4Sca + glm::vec3(c, 0.0f, 0.0f));
  angle += 0.6f * f;
}
