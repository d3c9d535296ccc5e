#pragma once
// One player figure. The match never moves it directly: it writes `runTo`,
// sets flags and calls an action method; each physics step the figure runs,
// plays out its action, keeps its feet on the turf, turns, picks its
// animation state and updates its markers. Distances in pitch units,
// `curSpeed` in units per physics step, angles in degrees.
#include <limits>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "match/Game.h"
#include "match/IGameEngineAnimatedCharacter.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

class Animator;
class Ball;
class GameEngineAnimatedCharacter;
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;
struct Collision;

class Stick : public CloneableComponent<Stick>, public IGameEngineAnimatedCharacter {
 public:
  enum class AnimationState : int32_t {
    Unknown = -1,
    Stand = 0,
    Run = 1,
    Walk = 2,
    Kick = 3,
    Header = 4,
    ThrowIn = 5,
    StandUp = 6,
    Tackle = 7,
    Stumble = 8,
    BodyBlock = 9,
    Slide = 10,
    ChearJump = 11,
    Dance = 12,
  };
  static const char* AnimationStateName(AnimationState s);

  GameEngineAnimatedCharacter* animatedCharacterPlayer = nullptr;
  GameEngineAnimatedCharacter* animatedCharacterGoalie = nullptr;
  GameEngineAnimatedCharacter* animatedCharacterPlayerGirl = nullptr;
  GameEngineAnimatedCharacter* animatedCharacterGoalieGirl = nullptr;
  GameObject* visualParts = nullptr;
  GameObject* shadow1 = nullptr;
  GameObject* shadow2 = nullptr;
  GameObject* control = nullptr;
  GameObject* arrow = nullptr;
  GameObject* bodyCollider = nullptr;
  SpriteRenderer* spriteRendererArrow = nullptr;
  SpriteRenderer* spriteRendererControl = nullptr;
  Animator* animator = nullptr;
  GameEngineAnimatedCharacter* animatedCharacter = nullptr;
  int32_t KI = 0;
  Game::Team team = Game::Team::NotSet;
  bool playbackAnimatorWasEnabled = false;
  Game::Role _role = Game::Role::Mid;
  float speed = 1.0f;
  bool active = true;
  bool isWoman = false;
  bool dontRun = false;
  bool dontMove = false;
  bool dontWalk = false;
  bool rotationFixed = false;
  glm::vec3 basePos{0.0f};
  glm::vec3 pos3d{0.0f};
  glm::vec3 runTo{0.0f};
  glm::vec2 runDir{1.0f, 0.0f};
  glm::vec3 posShadow{0.0f};
  float rot3d = 0.0f;
  float rot3dnow = 0.0f;
  float rot3dspeed = 10.0f;
  float curSpeed = 0.0f;
  float interceptCnt = 0.0f;
  float defend = 0.0f;
  int32_t run = 0, faint = 0, standup = 0, chearJump = 0, dance = 0;
  int32_t waitMs = 0;
  int32_t trip = 0, goaljump = 0, pass = 0, kick = 0, throwin = 0, slide = 0, receive = 0, jump = 0;
  float chear = 0.0f;
  bool holdingBall = false;
  float timer = 0.0f;
  float timerEvalRun = 0.0f;
  float life = 0.0f;
  glm::vec3 basePosOrg{0.0f};
  float goaljumpHeight = 0.0f;
  Ball* ball = nullptr;
  Game* game = nullptr;
  ParticleSystem* grasParticleRun = nullptr;
  std::string gizmo;
  glm::vec3 scaleArrow{1.0f};
  Joypad* joypad = nullptr;
  int32_t colliding = 0;
  AudioClipPtr audioClipGrunt1, audioClipGrunt2, audioClipGrunt3, audioClipPain;
  AudioClipPtr audioClipGrunt1girl, audioClipGrunt2girl, audioClipGrunt3girl, audioClipPaingirl;
  AnimationState animationState = AnimationState::Unknown;

  // Marker values the renderer draws (also pushed to the sprites when present);
  // the pulse and the stretch follow only while their marker shows.
  bool controlShown = false;
  bool arrowShown = false;
  glm::vec4 markerColor{1.0f};
  float controlAlpha = 0.0f;
  float arrowAngle = 0.0f;
  glm::vec3 arrowScale{1.0f};

  Game::Role role() const { return _role; }
  void setRole(Game::Role r);
  bool canRun() const;
  bool isPhysics() const { return faint != 0; }
  bool IsConcentrated() const;
  void SetRot3d(const glm::vec3& lookAt);
  void SetAnimationState(AnimationState newState, int param = 0);
  bool IsAnimationRunning(AnimationState state) const;
  bool IsAnimationRunning(std::string_view anim) const;
  void SetBodyColliderActive(bool isActive);
  void OnPlayback(bool playbackMode);
  void throwInReleaseBallEvent() { throwin = 2; }

  void doStand();
  void doRun();
  void resetStats();
  void doChear(int type);
  void doDance(int type);
  void doChearJump();
  void doFaint();
  void doStandUp();
  void doThrowin();
  void doPass();
  void doKick(bool header);
  void doGoalJump(float overrideGoaljumpHeight);
  void doReceive(bool dojump);
  void doTrip(bool randomType);
  void doSlide();

  // Body models, team kit.
  void EnableRagdollForBody(Rigidbody* body, GameEngineAnimatedCharacter* character) override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  void OnMessage(std::string_view message) override;

  // The kit textures PlayerTextureChange picks from, Team1's first.
  TexturePtr teamTexture1, teamTexture2;
  void PlayerTextureChange();

 private:
  void clearAll();
  void backToStand();
  void settle(float g) { pos3d.y += g / 2.0f; }
  void move();
  float groundCorrection() const;
  void ActionStep();
  void LookStep();
  void MarkerStep();
  void PlaySound(const AudioClipPtr& clip, float volume);
  float HeadHeight() const;
  float LowerFootHeight() const;
  Rigidbody* Pelvis() const;

  // The model's last turn, kept so that an unchanged angle costs no trigonometry.
  float modelYaw_ = std::numeric_limits<float>::quiet_NaN();
  glm::quat modelRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
