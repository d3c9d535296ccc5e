/*
 * Launches the ball, pins it while it is held and reacts to what it hits. The shot and pass
 * methods turn a target and a power into a velocity and hand it to setAcceleration, which also
 * ends any hold by zeroing fixedPos. FixedUpdate then either places a held ball at fixedPos or
 * leaves a free one to the physics, and afterwards refreshes shadows, trail, preview, speed and
 * accPrev. OnCollisionEnter relies on those last two for the motion before the contact.
 */
#include "match/Ball.h"

#include <algorithm>
#include <cmath>

#include "match/Game.h"
#include "match/Stick.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"

float Ball::x() const {
  return transform().position().x;
}
float Ball::y() const {
  return transform().position().y;
}
float Ball::z() const {
  return transform().position().z;
}

// The whole position is read, changed in one coordinate and written back, which leaves the other
// two alone.
void Ball::setX(float v) {
  glm::vec3 p = transform().position();
  p.x = v;
  transform().setPosition(p);
}
void Ball::setY(float v) {
  glm::vec3 p = transform().position();
  p.y = v;
  transform().setPosition(p);
}
void Ball::setZ(float v) {
  glm::vec3 p = transform().position();
  p.z = v;
  transform().setPosition(p);
}

glm::vec3 Ball::position() const {
  return transform().position();
}
glm::vec3 Ball::velocity() const {
  return rigid ? rigid->velocity() : glm::vec3(0.0f);
}
float Ball::accX() const {
  return velocity().x;
}
float Ball::accY() const {
  return velocity().y;
}
float Ball::accZ() const {
  return velocity().z;
}

// Like its two siblings it does nothing without a body, while the getters then report zero.
void Ball::setAccX(float v) {
  if (!rigid) return;
  glm::vec3 vel = rigid->velocity();
  vel.x = v;
  rigid->setVelocity(vel);
}
void Ball::setAccY(float v) {
  if (!rigid) return;
  glm::vec3 vel = rigid->velocity();
  vel.y = v;
  rigid->setVelocity(vel);
}
void Ball::setAccZ(float v) {
  if (!rigid) return;
  glm::vec3 vel = rigid->velocity();
  vel.z = v;
  rigid->setVelocity(vel);
}

void Ball::Awake() {
  rigid = GetComponent<Rigidbody>();
  // This limits the spin that FixedUpdate's torque can build up.
  if (rigid) rigid->maxAngularVelocity = 20.0f;
  if (!trail) trail = GetComponent<TrailRenderer>();
  if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
  // Scene builders may leave the markers to be found by name.
  if (!shadow1) shadow1 = GameObject::Find("BallShadow1");
  if (!shadow2) shadow2 = GameObject::Find("BallShadow2");
  if (!landspot) landspot = GameObject::Find("BallLandspot");
  // The rotations can be taken only after the lookups above; FixedUpdate puts the shadows back to
  // them in each step.
  if (shadow1) shadowRot1 = shadow1->transform().rotation();
  if (shadow2) shadowRot2 = shadow2->transform().rotation();
  if (landspot) landspotRot = landspot->transform().rotation();
  if (GameObject* g = GameObject::Find("GrasParticle"))
    grasParticle = g->GetComponent<ParticleSystem>();
}

// Zeroing fixedPos releases a held ball. The body may still be kinematic at that point; the next
// FixedUpdate frees it.
void Ball::reset(float px, float py, float pz) {
  transform().setPosition({px, py, pz});
  flyTime = 0.0f;
  hitPole = false;
  bounce = false;
  fixedPos = glm::vec3(0.0f);
  speed = 0.0f;
  if (rigid) {
    rigid->setVelocity(glm::vec3(0.0f));
    rigid->setAngularVelocity(glm::vec3(0.0f));
  }
  trailTargetColor = glm::vec4(1.0f);
}

// Takes a velocity, not an acceleration, and replaces the old one outright.
void Ball::setAcceleration(float ax, float ay, float az) {
  flyTime = 0.0f;
  hitPole = false;
  bounce = false;
  fixedPos = glm::vec3(0.0f);
  if (rigid) {
    // A kinematic body is not driven by its velocity, so it is freed before the velocity is set.
    rigid->setIsKinematic(false);
    rigid->setVelocity({ax, ay, az});
  }
  // Needs the new velocity in place, so that the preview shows the launch before the next physics
  // step.
  doPreviews();
}

glm::vec3 Ball::DirTo(float xx, float zz) const {
  glm::vec3 d{xx - x(), 0.0f, zz - z()};
  float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0.0f);
}

// Power 1 gives 30 units/s along the ground and 15 upward, or 25 upward with overGoal; a header
// starts with no lift of its own.
void Ball::shotTo(float xx, float zz, float power, bool header, bool overGoal) {
  dir = DirTo(xx, zz);
  float h = 30.0f * power;
  float vertical = (header ? 0.0f : 15.0f) + (overGoal ? 10.0f : 0.0f);
  setAcceleration(dir.x * h, vertical, dir.z * h);
  PlaySound(audioClipBallKick, 30.0f * power);
}

void Ball::passTo(float xx, float zz, float power, bool toHead, bool playSound) {
  glm::vec3 d{xx - x(), 0.0f, zz - z()};
  float len = glm::length(d);
  float dist = std::clamp(len, 0.0f, 25.0f);
  float lift = std::clamp(12.0f * power - 7.0f, 0.0f, 15.0f);
  if (dist > 15.0f) lift += std::clamp(dist - 15.0f, 0.0f, 15.0f);
  if (toHead) lift += 8.0f;
  float h = 20.0f * power + 0.9f * dist - 0.75f * lift;
  dir = len > 1e-6f ? d / len : glm::vec3(0.0f);
  setAcceleration(dir.x * h, lift, dir.z * h);
  if (playSound) PlaySound(audioClipBallKick, 0.25f);
}

// The target gives only the direction; its distance does not count. Power 1 means 18 along the
// ground and 28 upward.
void Ball::passHigh(float xx, float zz, float power) {
  dir = DirTo(xx, zz);
  setAcceleration(dir.x * 18.0f * power, 25.0f + 3.0f * power, dir.z * 18.0f * power);
  PlaySound(audioClipBallKick, 0.25f);
}

// Speed grows with the distance: 10 units give 12.5 along the ground and 25 upward.
void Ball::passHeader(float xx, float zz) {
  float m = glm::length(glm::vec2(xx - x(), zz - z()));
  float h = std::clamp(1.05f * m + 2.0f, 5.0f, 35.0f);
  dir = DirTo(xx, zz);
  setAcceleration(dir.x * h, 24.0f + 0.1f * m, dir.z * h);
  PlaySound(audioClipBallKick, 0.25f);
}

// Extends the present velocity in a straight line on the ground, one entry per 1/60 s, without
// gravity, bounce or drag. At 30 units/s, preview[30] lies 15 units ahead.
void Ball::doPreviews() {
  glm::vec3 p = position();
  glm::vec3 v = velocity();
  for (int k = 0; k < PREV_STEPS; ++k)
    preview[k] = {p.x + k * v.x / 60.0f, 0.0f, p.z + k * v.z / 60.0f};
}

// Calls must come in pairs: a second true in a row would save the already disabled trail as the
// state to restore.
void Ball::OnPlayback(bool playbackMode) {
  if (playbackMode) {
    playbackTrailWasEnabled = trail && trail->enabled();
    playbackWasKinematic = rigid && rigid->isKinematic();
    if (trail) trail->setEnabled(false);
    // A paused world runs no physics step, so the body stays as it is: made
    // kinematic it would be built anew without its contacts, and play after
    // the replay would not continue exactly as it was frozen.
    playbackBodyKept = Time::timeScale() == 0.0f;
    if (rigid && !playbackBodyKept) rigid->setIsKinematic(true);
  } else {
    if (trail) trail->setEnabled(playbackTrailWasEnabled);
    if (rigid && !playbackBodyKept) rigid->setIsKinematic(playbackWasKinematic);
    playbackBodyKept = false;
  }
}

void Ball::FixedUpdate() {
  if (Game::playbackModeActive) return;
  flyTime += Time::fixedDeltaTime();
  // A hold is marked by fixedPos differing from the zero vector, so the exact origin cannot serve
  // as a holding point.
  if (isHeld()) {
    if (rigid && !rigid->isKinematic()) rigid->setIsKinematic(true);
    // The height moves 0.2 per step and rests within 0.2 of its goal, which avoids jitter: from 0
    // toward 0.9 it stops at 0.8.
    if (fixedPos.y < fixedHeight - 0.2f)
      fixedPos.y += 0.2f;
    else if (fixedPos.y > fixedHeight + 0.2f)
      fixedPos.y -= 0.2f;
    transform().setPosition(fixedPos);
    glm::vec3 delta{fixedPos.x - pos3dPrev.x, 0.0f, fixedPos.z - pos3dPrev.z};
    float len = glm::length(delta);
    dir = len > 1e-6f ? delta / len : glm::vec3(0.0f);
    // 150 degrees per unit is close to true rolling for a radius of 0.375 (about 153). Multiplying
    // from the left turns the ball about the world's axes.
    glm::quat roll = Quat::Euler(delta.z * 150.0f, 0.0f, -delta.x * 150.0f);
    transform().setRotation(roll * transform().rotation());
  } else {
    if (rigid && rigid->isKinematic()) {
      rigid->setIsKinematic(false);
      rigid->WakeUp();
    }
    if (rigid && speed > 15.0f) {
      // The torque axis lies across the direction of travel, so a fast ball spins forward. The
      // speed tested is the one from the previous step.
      glm::vec3 v = rigid->velocity();
      float k = 5.0f * (speed - 3.0f);
      rigid->AddTorque({v.z * k, 0.0f, -v.x * k}, ForceMode::VelocityChange);
    }
    if (y() < 0.0f) setY(0.0f);
  }
  glm::vec3 p = position();
  // The shadows stay on the ground under the ball at any height, and the saved rotation keeps them
  // from turning with it.
  for (auto [s, rot] : {std::pair{shadow1, shadowRot1}, std::pair{shadow2, shadowRot2}}) {
    if (!s) continue;
    s->transform().setPosition({p.x, 0.05f, p.z});
    s->transform().setRotation(rot);
  }
  glm::vec3 v = velocity();
  speed = glm::length(glm::vec2(v.x, v.z));

  trailTargetColor = speed > HardShot ? glm::vec4(0.9f, 0.3f, 0.3f, 1.0f) : glm::vec4(1.0f);
  // Each step closes 8% of the gap: green falls from 1 to 0.944 in the first step toward 0.3.
  trailColor += (trailTargetColor - trailColor) * 0.08f;
  // The trail is invisible up to speed 2 and at full strength from 22.
  if (game && game->out_ != 0 && game->timer > 0.75f)
    trailAlpha = 0.0f;
  else
    trailAlpha = Mathf::Clamp01(0.05f * speed - 0.1f);
  if (trail) {
    trail->startColor = glm::vec4(glm::vec3(trailColor), trailAlpha);
    trail->endColor = glm::vec4(glm::vec3(trailColor), 0.0f);
  }

  doPreviews();
  pos3dPrev = p;
  // The y of this vec2 holds the velocity along z.
  accPrev = {v.x, v.z};
}

void Ball::OnCollisionEnter(const Collision& c) {
  const std::string& n = c.name;
  float vy = std::fabs(c.relativeVelocity.y);
  if (n.starts_with("Pole")) {
    PlaySound(audioClipBallPole, Mathf::Clamp01(0.1f * speed));
    hitPole = true;
  } else if (n == "LawnPhysic" && flyTime > 0.1f && vy > 5.0f) {
    PlaySound(audioClipBallBounce, Mathf::Clamp01(0.1f * vy));
    bounce = true;
    if (speed > 10.0f) {
      glm::vec3 p = position();
      if (grasParticle) {
        grasParticle->transform().setPosition({p.x, 0.0f, p.z});
        grasParticle->transform().setRotation(Quat::Euler(300.0f, 0.0f, 0.0f));
        grasParticle->Emit(12);
      }
      if (rigid) {
        glm::vec3 vel = rigid->velocity();
        // Ground speed is 60% of that before the contact, so 20 becomes 12, while the vertical
        // part stays as the physics left it.
        rigid->setVelocity({0.6f * accPrev.x, vel.y, 0.6f * accPrev.y});
      }
    }
  } else if (n.starts_with("NetBack")) {
    PlaySound(audioClipBallNet, Mathf::Clamp01(0.05f * speed));
    if (c.gameObject && c.gameObject->parent()) c.gameObject->parent()->SendMessage("NetHit");
  } else if (n == "Net") {
    PlaySound(audioClipBallNet, Mathf::Clamp01(0.1f * speed));
  } else if (game && game->hasBall < 0 && c.gameObject) {
    // Only a diving goalkeeper's limbs are solid: a block counts as his touch (a
    // ball he turns over the line is a corner); he stays the receiver of the rebound.
    if (const Stick* s = c.gameObject->GetComponentInParent<Stick>();
        s && s->role() == Game::Role::Goal) {
      game->lastTouch = s->KI;
      game->hadBall = -1;
    }
  }
}

void Ball::PlaySound(const AudioClipPtr& clip, float volume) {
  Game::PlayRecordableAudioClip(clip, position(), volume);
}
