#pragma once
// The match ball: a rigid sphere that the match launches, holds while a
// figure dribbles or carries it, and whose contacts make sounds and flags.
// Units: pitch units and seconds (speeds in units/s).
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

class Game;
class Rigidbody;
class ParticleSystem;
class TrailRenderer;
struct Collision;

class Ball : public CloneableComponent<Ball> {
 public:
  static constexpr int PREV_STEPS = 60;
  static constexpr float HardShot = 50.0f;
  // The physical set-up the launch speeds are tuned for (see BallSetup).
  static constexpr float kRadius = 0.375f;

  float speed = 0.0f;
  float flyTime = 0.0f;
  glm::vec3 fixedPos{0.0f};
  float fixedHeight = 0.0f;
  glm::vec3 pos3dPrev{0.0f};
  glm::vec3 dir{0.0f};
  bool hitPole = false;
  bool bounce = false;
  glm::vec2 accPrev{0.0f};
  GameObject* shadow1 = nullptr;
  GameObject* shadow2 = nullptr;
  GameObject* landspot = nullptr;
  Rigidbody* rigid = nullptr;
  glm::vec4 trailTargetColor{1.0f};
  Game* game = nullptr;
  glm::quat shadowRot1{1, 0, 0, 0}, shadowRot2{1, 0, 0, 0}, landspotRot{1, 0, 0, 0};
  std::array<glm::vec3, PREV_STEPS> preview{};
  ParticleSystem* grasParticle = nullptr;
  AudioClipPtr audioClipBallKick, audioClipBallBounce, audioClipBallPole, audioClipBallNet,
      audioClipBallStop;
  bool playbackTrailWasEnabled = false;
  bool playbackWasKinematic = false;
  bool playbackBodyKept = false;  // the replay began in a paused world

  // What the renderer draws for the trail: the colour fades toward the target.
  TrailRenderer* trail = nullptr;
  glm::vec4 trailColor{1.0f};
  float trailAlpha = 0.0f;

  // Position, one coordinate at a time; accX, accY and accZ are the rigid
  // body's velocity (units/s) despite their names, which the match's rules
  // use. velocity() gives all three.
  float x() const;
  float y() const;
  float z() const;
  void setX(float v);
  void setY(float v);
  void setZ(float v);
  float accX() const;
  float accY() const;
  float accZ() const;
  void setAccX(float v);
  void setAccY(float v);
  void setAccZ(float v);
  glm::vec3 position() const;
  glm::vec3 velocity() const;

  void reset(float px, float py, float pz);
  void setAcceleration(float ax, float ay, float az);
  void shotTo(float xx, float zz, float power, bool header, bool overGoal);
  void passTo(float xx, float zz, float power, bool toHead, bool playSound);
  void passHigh(float xx, float zz, float power);
  void passHeader(float xx, float zz);
  void doPreviews();
  void OnPlayback(bool playbackMode);
  // Does nothing, on purpose: only the replay (OnPlayback) switches the
  // body's kinematic state.
  void DisableBallKinematic() {}
  bool isHeld() const { return fixedPos != glm::vec3(0.0f); }

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void PlaySound(const AudioClipPtr& clip, float volume);
  // Unit vector from the ball's ground point toward (xx, zz); zero for the same point.
  glm::vec3 DirTo(float xx, float zz) const;
};
