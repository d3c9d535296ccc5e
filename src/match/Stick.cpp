/*
 * Runs one figure of the match through its actions. An order such as doKick zeroes the shared
 * timer, clears the other action flags, sets its own and starts an animation. Each FixedUpdate
 * then brings pos3d and the scene or physics body into line, turns the model and has ActionStep
 * advance the flag that is set until the figure is back to standing or running. LookStep picks the
 * next heading from those flags, and MarkerStep places the shadow and the user's markers. As
 * ActionStep runs after the transform is written, its move reaches the transform one step later.
 * While the figure is a ragdoll, physics moves it and pos3d follows the pelvis.
 */
#include "match/Stick.h"

#include <algorithm>
#include <cmath>

#include "competitions/records/TeamDefinition.h"
#include "match/Ball.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"
#include "platform/util/Random.h"

namespace {
// Indexed by the AnimationState value, so the order must match the enum. The entries also serve as
// the animator's trigger and state names in SetAnimationState, so their spelling must match the
// animator too.
const char* kStateNames[] = {"Stand",   "Run",       "Walk",   "Kick",    "Header",
                             "ThrowIn", "StandUp",   "Tackle", "Stumble", "BodyBlock",
                             "Slide",   "ChearJump", "Dance"};

// An offset in the head bone's own space, so it has to be turned with the bone before its height
// means anything.
const glm::vec3 kHeadCentre{0.0f, 0.22f, 0.0f};

// A length near zero gives the zero vector instead of a division by zero: a figure already at its
// target gets no direction, and move() leaves it where it is.
glm::vec2 Unit(glm::vec2 v) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : glm::vec2(0.0f);
}
}  // namespace

// Values outside 0 to 12 give "Unknown" rather than reading past the table.
const char* Stick::AnimationStateName(AnimationState s) {
  int i = static_cast<int>(s);
  return i >= 0 && i <= 12 ? kStateNames[i] : "Unknown";
}

// --- Creation ----------------------------------------------------------------

void Stick::Awake() {
  // Copies of the template re-find their parts by name.
  GameObject* self = gameObject();
  // Gives null when the child or its component is missing, which is normal for a copy that carries
  // a single model.
  auto model = [&](const char* n) {
    GameObject* o = self->FindChild(n);
    return o ? o->GetComponent<GameEngineAnimatedCharacter>() : nullptr;
  };
  animatedCharacterPlayer = model("Player");
  animatedCharacterGoalie = model("Goalie");
  animatedCharacterPlayerGirl = model("PlayerGirl");
  animatedCharacterGoalieGirl = model("GoalieGirl");
  visualParts = self->FindChild("VisualParts");
  if (visualParts) {
    shadow1 = visualParts->FindChild("Shadow1");
    shadow2 = visualParts->FindChild("Shadow2");
    control = visualParts->FindChild("Control");
    arrow = visualParts->FindChild("Arrow");
    if (GameObject* g = visualParts->FindChild("GrasParticleRun"))
      grasParticleRun = g->GetComponent<ParticleSystem>();
  }
  bodyCollider = self->FindChild("BodyCollider");
  spriteRendererArrow = arrow ? arrow->GetComponent<SpriteRenderer>() : nullptr;
  spriteRendererControl = control ? control->GetComponent<SpriteRenderer>() : nullptr;
  // A copy of a figure whose role is already set carries only its one model.
  animatedCharacter = animatedCharacterPlayer;
  // The player model wins when present; otherwise the first one found in this order is taken.
  for (GameEngineAnimatedCharacter* c :
       {animatedCharacterGoalie, animatedCharacterPlayerGirl, animatedCharacterGoalieGirl})
    if (!animatedCharacter) animatedCharacter = c;
  animator = GetComponent<Animator>();
  // The model's own skeleton: in a fresh copy its avatar field still names the original's.
  if (animator && animatedCharacter)
    animator->setAvatar(animatedCharacter->GetComponent<Skeleton>());
  for (GameEngineAnimatedCharacter* c : {animatedCharacterPlayer, animatedCharacterGoalie,
                                         animatedCharacterPlayerGirl, animatedCharacterGoalieGirl})
    if (c) {
      c->parentAnimator = animator;
      c->characterDelegate = this;
    }
  if (GameObject* b = GameObject::Find("Ball")) ball = b->GetComponent<Ball>();
  if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
  // SetAnimationState ignores a state that is already set, so starting from Unknown lets the first
  // real order through, Stand included.
  animationState = AnimationState::Unknown;
  SetBodyColliderActive(false);
}

void Stick::Start() {
  // The scene's first figure wakes before the ball exists: look again at scene start.
  if (!ball)
    if (GameObject* b = GameObject::Find("Ball")) ball = b->GetComponent<Ball>();
  if (!game)
    if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
  basePosOrg = basePos;
  if (arrow) scaleArrow = arrow->transform().localScale();
  if (game) joypad = game->joypad;
  // Runs later and reads `team` and `animatedCharacter` at that time, so a role set in between
  // gets its texture on the model that was kept.
  Invoke([this] { PlayerTextureChange(); }, 0.5f);
}

void Stick::PlayerTextureChange() {
  if (!animatedCharacter || animatedCharacter->materials.empty()) return;
  const TexturePtr& t = team == Game::Team::Team1 ? teamTexture1 : teamTexture2;
  if (t) animatedCharacter->materials[0]->texture = t;
}

// Keeps the one model that fits the role and the team, and destroys the others. The choice is
// therefore made once: on a later call the other pointers are null and the fallback to the current
// model applies, while _role still changes.
void Stick::setRole(Game::Role r) {
  const TeamDefinition* def = nullptr;
  if (game && game->settings)
    def = team == Game::Team::Team1 ? game->settings->selectedTeam1 : game->settings->selectedTeam2;
  bool woman = def && def->isWoman;
  GameEngineAnimatedCharacter* chosen =
      r == Game::Role::Goal ? (woman ? animatedCharacterGoalieGirl : animatedCharacterGoalie)
                            : (woman ? animatedCharacterPlayerGirl : animatedCharacterPlayer);
  if (!chosen) chosen = animatedCharacter;
  for (GameEngineAnimatedCharacter** c :
       {&animatedCharacterPlayer, &animatedCharacterGoalie, &animatedCharacterPlayerGirl,
        &animatedCharacterGoalieGirl}) {
    if (*c && *c != chosen) {
      // Off at once so the animator cannot bind to a model that is about to go.
      (*c)->gameObject()->SetActive(false);
      GameObject::Destroy((*c)->gameObject());
      *c = nullptr;
    }
  }
  animatedCharacter = chosen;
  if (animator && chosen) {
    // The animator is off while its skeleton is exchanged and is bound again afterwards. Resetting
    // animationState makes the next order start its animation on the new model even if the state
    // is the same as before.
    animator->setEnabled(false);
    animator->setAvatar(chosen->GetComponent<Skeleton>());
    animator->setEnabled(true);
    animator->Rebind();
    animationState = AnimationState::Unknown;
  }
  _role = r;
  isWoman = woman;
}

// --- Queries -------------------------------------------------------------------

bool Stick::canRun() const {
  // Throw-ins, dances, cheer jumps and waitMs do not count here; callers that care must test them
  // separately.
  return active && !faint && !standup && !receive && !jump && !pass && !kick && !trip && !slide &&
         !goaljump;
}

bool Stick::IsConcentrated() const {
  return game && game->isGameRunning();
}

// The angle is in degrees, and the model's yaw is this plus 90. Looking along +z gives -90, so yaw
// 0; looking along +x gives 0, so yaw 90. With rotationFixed the old heading stays.
void Stick::SetRot3d(const glm::vec3& lookAt) {
  if (rotationFixed) return;
  rot3d = -std::atan2(lookAt.z - pos3d.z, lookAt.x - pos3d.x) * Mathf::Rad2Deg;
}

bool Stick::IsAnimationRunning(AnimationState state) const {
  return IsAnimationRunning(AnimationStateName(state));
}

// False without an animator, which ActionStep takes as the animation having ended, so such actions
// finish on their own.
bool Stick::IsAnimationRunning(std::string_view anim) const {
  return animator && animator->IsInState(anim);
}

// The meaning of param depends on the state: 1 picks the back version of StandUp, 1 mirrors
// BodyBlock, and for Dance it is the number of the dance. A repeat of the current state returns
// early, even with another param.
void Stick::SetAnimationState(AnimationState newState, int param) {
  if (newState == animationState) return;
  animationState = newState;
  if (!animator) return;
  // A trigger still pending from an earlier order could pull the animator out of the new state, so
  // the three movement triggers are withdrawn first.
  animator->ResetTrigger("Stand");
  animator->ResetTrigger("Run");
  animator->ResetTrigger("Walk");
  animator->SetInteger("DanceAnimation", 0);
  switch (newState) {
    case AnimationState::StandUp:
      animator->SetTrigger("StandUp");
      animator->Play(param == 1 ? "StandUpBack" : "StandUpFront");
      break;
    case AnimationState::BodyBlock:
      animator->SetBool("MirrorBodyBlock", param == 1);
      animator->SetTrigger("BodyBlock");
      animator->Play("BodyBlock");
      break;
    case AnimationState::ChearJump:
      animator->SetTrigger("ChearJump");
      break;
    case AnimationState::Dance:
      animator->SetInteger("DanceAnimation", param);
      animator->Play("Dancing" + std::to_string(param));
      break;
    case AnimationState::Unknown:
      break;
    default:
      animator->SetTrigger(AnimationStateName(newState));
      // Stand is only triggered, leaving the change to the animator's own transition; the other
      // states are also started at once, so that ActionStep finds them running.
      if (newState != AnimationState::Stand) animator->Play(AnimationStateName(newState));
      break;
  }
}

void Stick::SetBodyColliderActive(bool isActive) {
  if (bodyCollider) bodyCollider->SetActive(isActive);
  if (auto* col = GetComponent<Collider>()) col->setEnabled(isActive);
  if (auto* rb = GetComponent<Rigidbody>()) {
    rb->setIsKinematic(!isActive);
    // Without its collider the body does nothing; keep it out of the physics world.
    rb->setEnabled(isActive);
  }
  // A count left above 0 would keep FixedUpdate in its contact branch, reading the position from a
  // body that is switched off.
  if (!isActive) colliding = 0;
}

// The animator's state is saved because it may already be off, as it is for a figure lying as a
// ragdoll, and must then stay off afterwards. Calls have to alternate: entering twice would save
// the disabled state.
void Stick::OnPlayback(bool playbackMode) {
  if (!animator) return;
  if (playbackMode) {
    playbackAnimatorWasEnabled = animator->enabled();
    animator->setEnabled(false);
  } else {
    animator->setEnabled(playbackAnimatorWasEnabled);
  }
}

// --- Actions -------------------------------------------------------------------

// Every order but getting up waits while the figure lies as a ragdoll: clearing
// `faint` then would leave the body limp for good (doStandUp switches it back).
void Stick::clearAll() {
  // Only flags and counters are cleared. The timer is left to the callers, and curSpeed and runDir
  // survive, so a kick or a slide starts from the speed of the run.
  run = faint = standup = chearJump = dance = waitMs = 0;
  trip = goaljump = pass = kick = throwin = slide = receive = jump = 0;
  chear = 0.0f;
}

// ActionStep calls this when an action is over. It keeps curSpeed; the last branch of ActionStep
// then blends it into a run or zeroes it.
void Stick::backToStand() {
  if (faint) return;
  timer = 0.0f;
  clearAll();
  rot3dspeed = 10.0f;
  SetAnimationState(AnimationState::Stand);
}

void Stick::doStand() {
  if (faint) return;
  timer = 0.0f;
  clearAll();
  rot3dspeed = 10.0f;
  SetAnimationState(AnimationState::Stand);
}

// Starts no animation itself: the last branch of ActionStep chooses Run or Walk once it has
// compared the distance to runTo.
void Stick::doRun() {
  timer = 0.0f;
  clearAll();
  run = 1;
}

void Stick::resetStats() {
  timer = 0.0f;
  clearAll();
}

// Type 0 is the jump; other values are passed on as the number of a dance.
void Stick::doChear(int type) {
  if (type == 0)
    doChearJump();
  else
    doDance(type);
}

// The type becomes part of the state name, "Dancing" plus the number, and ActionStep waits for
// Dancing1 to Dancing3, so it should be 1 to 3.
void Stick::doDance(int type) {
  if (faint || dance != 0) return;
  timer = 0.0f;
  clearAll();
  dance = type;
  SetAnimationState(AnimationState::Dance, type);
}

void Stick::doChearJump() {
  if (chearJump || faint || !canRun()) return;
  timer = 0.0f;
  clearAll();
  chearJump = 1;
  // LookStep leaves the heading alone during a cheer jump, so this random turn is not overwritten.
  rot3d += static_cast<float>(Random::Range(-360, 360));
  SetAnimationState(AnimationState::ChearJump);
}

void Stick::doFaint() {
  if (faint != 0) return;
  timer = 0.0f;
  clearAll();
  faint = 1;
  PlaySound(isWoman ? audioClipPaingirl : audioClipPain, 1.0f);
  glm::vec3 bp = ball ? ball->position() : pos3d;
  glm::vec3 bv = ball ? ball->velocity() : glm::vec3(0.0f);
  // The figure is thrown the way the ball flies and faces where it came from. With the ball at x =
  // 10 and a velocity of 2 along x, runTo.x is 30 and the point looked at is x = -10.
  runTo = {bp.x + 10.0f * bv.x, 0.0f, bp.z + 10.0f * bv.z};
  runDir = Unit({runTo.x - pos3d.x, runTo.z - pos3d.z});
  SetRot3d({bp.x - 10.0f * bv.x, 0.0f, bp.z - 10.0f * bv.z});
  rot3dnow = rot3d;
  curSpeed = 0.33f * speed;
  if (!animatedCharacter) return;
  // The model must be turned before the switch, because FixedUpdate does not turn it while it is a
  // ragdoll. That is also why rot3dnow jumps to rot3d instead of easing towards it.
  animatedCharacter->transform().setLocalRotation(Quat::Euler(0.0f, rot3dnow + 90.0f, 0.0f));
  animatedCharacter->SwitchToRagdoll();
  if (Rigidbody* p = Pelvis()) {
    // The upward speed matters beyond the throw: ActionStep pushes the limbs only while the pelvis
    // is still rising.
    p->setVelocity({25.0f * runDir.x, 120.0f, 25.0f * runDir.y});
  }
}

void Stick::doStandUp() {
  if (standup > 0) return;
  timer = 0.0f;
  clearAll();
  standup = 1;
  // An enabled animator means there is no ragdoll to switch back. The flag stays set, and
  // ActionStep returns the figure to standing after half a second.
  if (!animator || animator->enabled() || !animatedCharacter) return;
  Rigidbody* p = Pelvis();
  glm::quat q = p ? p->rotation() : glm::quat(1, 0, 0, 0);
  glm::vec3 fwd = q * glm::vec3(0, 0, 1), up = q * glm::vec3(0, 1, 0);
  // The pelvis's forward axis pointing up means the body lies on its back. The heading comes from
  // the pelvis's up axis laid flat on the ground, reversed when on the back. With that axis along
  // +x, a body lying face down gets heading 90 and rot3d 0; on its back it gets heading -90 and
  // rot3d -180.
  bool onBack = fwd.y >= 0.0f;
  glm::vec2 h = Unit({up.x, up.z});
  if (onBack) h = -h;
  // An upright pelvis has no horizontal part to read a heading from, so +z is used.
  if (h == glm::vec2(0.0f)) h = {0.0f, 1.0f};
  float heading = std::atan2(h.x, h.y) * Mathf::Rad2Deg;
  SetAnimationState(AnimationState::StandUp, onBack ? 1 : 0);
  animatedCharacter->transform().setLocalRotation(Quat::Euler(0.0f, heading, 0.0f));
  transform().setPosition(pos3d);
  // FixedUpdate sets the yaw to rot3dnow + 90, which is `heading` again; with both angles equal
  // the figure does not turn while getting up.
  rot3d = rot3dnow = heading - 90.0f;
  animatedCharacter->SwitchToAnimation();
  // The bones still hold the ragdoll's pose, now under a figure moved to where
  // the body lies: show the getting-up pose from this frame on, not from the
  // next animation step.
  animator->ApplyPose();
}

void Stick::doThrowin() {
  if (faint || throwin > 0) return;
  timer = 0.0f;
  clearAll();
  throwin = 1;
  runDir = Unit({runTo.x - pos3d.x, runTo.z - pos3d.z});
  SetAnimationState(AnimationState::ThrowIn);
}

void Stick::doPass() {
  if (faint || pass > 0) return;
  timer = 0.0f;
  clearAll();
  pass = 1;
  SetAnimationState(AnimationState::Kick);
}

// kick is 2 for a header and 1 for a shot, and ActionStep moves them differently. The boost
// applies to the current speed, 0.2 becoming 0.25 or 0.3; returning early while kick is set keeps
// repeated calls from multiplying it again.
void Stick::doKick(bool header) {
  if (faint || kick > 0) return;
  timer = 0.0f;
  clearAll();
  if (header) {
    kick = 2;
    SetAnimationState(AnimationState::Header);
    curSpeed *= 1.25f;
  } else {
    kick = 1;
    SetAnimationState(AnimationState::Kick);
    curSpeed *= 1.5f;
  }
}

// An override of 0 means the ball's height is used, capped at 2.25.
void Stick::doGoalJump(float overrideGoaljumpHeight) {
  if (faint || goaljump > 0) return;
  timer = 0.0f;
  clearAll();
  goaljump = 1;
  goaljumpHeight = overrideGoaljumpHeight != 0.0f ? overrideGoaljumpHeight
                                                  : std::min(2.25f, ball ? ball->y() : 0.0f);
  // Diving goalkeepers face the centre of the pitch, so those at opposite ends look opposite ways
  // and the same side in z is the left of one and the right of the other. The test therefore flips
  // with the sign of x.
  bool mirrored = (pos3d.x < 0.0f && runTo.z > pos3d.z) || (pos3d.x > 0.0f && runTo.z < pos3d.z);
  SetAnimationState(AnimationState::BodyBlock, mirrored ? 1 : 0);
}

// Without a jump no animation is started: the current one goes on for the short time the receive
// lasts.
void Stick::doReceive(bool dojump) {
  if (faint || receive > 0) return;
  timer = 0.0f;
  clearAll();
  receive = 1;
  if (dojump) {
    jump = 1;
    SetAnimationState(AnimationState::ChearJump);
  }
}

void Stick::doTrip(bool randomType) {
  if (faint || trip > 0) return;
  timer = 0.0f;
  clearAll();
  // Without randomType r is 1, which always gives the stumble; otherwise about a third of the
  // falls are tackles.
  float r = randomType ? Random::Range(0.0f, 1.0f) : 1.0f;
  if (r < 0.33f) {
    trip = 1;
    SetAnimationState(AnimationState::Tackle);
  } else {
    trip = 2;
    // Must come before runDir is reversed. Moving along +x at x = 10, the figure gets runTo.x = 5
    // and then runDir (-1, 0), so it stumbles backwards.
    runTo = {pos3d.x - 5.0f * runDir.x, 0.0f, pos3d.z - 5.0f * runDir.y};
    runDir = -runDir;
    SetAnimationState(AnimationState::Stumble);
  }
}

void Stick::doSlide() {
  if (faint || slide > 0) return;
  timer = 0.0f;
  clearAll();
  // Value 1 marks a slide not yet aimed: the first ActionStep takes its direction from runTo and
  // sets it to 2. goaljump works the same way.
  slide = 1;
  SetAnimationState(AnimationState::Slide);
}

// --- Physics step --------------------------------------------------------------

Rigidbody* Stick::Pelvis() const {
  return animatedCharacter ? animatedCharacter->bodyPelvis : nullptr;
}

namespace {
// World pose of a bone walking down from the model: quaternions instead of
// matrix chains, since this runs for every figure every step (bones are unscaled).
struct Pose {
  glm::vec3 p;
  glm::quat q;
  Pose Child(const Transform& t) const {
    return {p + q * t.localPosition(), q * t.localRotation()};
  }
};

// The animated pose's heights walk down from the pelvis, which the head and the
// feet share. Flattened: the few quaternion steps inline, the sums stay the same.
// A figure at the top of the scene, unturned and unscaled (as the match keeps it),
// places its parts by sums that give what the matrices would.
bool AtTopUnturned(const Transform& t) {
  // The comparison is exact on purpose: the slightest turn or scale falls back to the full world
  // transform.
  return !t.parent() && t.localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
         t.localScale() == glm::vec3(1.0f);
}

// Steps straight from the model to the pelvis, so the pelvis bone must be a direct child of the
// model; the pose of a node in between would be lost. Callers check bonePelvis first.
[[gnu::flatten]] Pose PelvisPose(const GameEngineAnimatedCharacter& c) {
  const Transform& model = c.transform();
  const Transform* figure = model.parent();
  Pose pose = figure && AtTopUnturned(*figure)
                  ? Pose{figure->localPosition() + model.localPosition(), model.localRotation()}
                  : Pose{model.position(), model.rotation()};
  return pose.Child(c.bonePelvis->transform());
}

// Expects the chain pelvis, middle spine, head, each the direct parent of the next, and all three
// present (HasHead).
[[gnu::flatten]] float AnimatedHeadHeight(const GameEngineAnimatedCharacter& c,
                                          const Pose& pelvis) {
  Pose head = pelvis.Child(c.boneMiddleSpine->transform()).Child(c.boneHead->transform());
  return (head.p + head.q * kHeadCentre).y;
}

// Walks hips, knee and foot on both sides and returns the lower foot. HasAnimatedLegs must hold,
// as the bones are used unchecked.
[[gnu::flatten]] float AnimatedFootHeight(const GameEngineAnimatedCharacter& c,
                                          const Pose& pelvis) {
  float left = pelvis.Child(c.boneLeftHips->transform())
                   .Child(c.boneLeftKnee->transform())
                   .Child(c.transformLeftFoot->transform())
                   .p.y;
  float right = pelvis.Child(c.boneRightHips->transform())
                    .Child(c.boneRightKnee->transform())
                    .Child(c.transformRightFoot->transform())
                    .p.y;
  return std::min(left, right);
}

bool HasHead(const GameEngineAnimatedCharacter* c) {
  return c && c->boneHead && c->bonePelvis && c->boneMiddleSpine;
}

bool HasAnimatedLegs(const GameEngineAnimatedCharacter* c) {
  return c && !c->isRagdoll && c->bonePelvis && c->transformLeftFoot && c->transformRightFoot &&
         c->boneLeftKnee && c->boneRightKnee && c->boneLeftHips && c->boneRightHips;
}
}  // namespace

// Without the needed bones the answer is 2, well above the 0.5 that counts as lying down, so
// groundCorrection goes by the feet and a faint ends by its time limit.
float Stick::HeadHeight() const {
  GameEngineAnimatedCharacter* c = animatedCharacter;
  if (!HasHead(c)) return 2.0f;
  if (c->isRagdoll) return c->boneHead->transform().TransformPoint(kHeadCentre).y;
  return AnimatedHeadHeight(*c, PelvisPose(*c));
}

float Stick::LowerFootHeight() const {
  GameEngineAnimatedCharacter* c = animatedCharacter;
  // Without feet the result makes groundCorrection return -pos3d.y, which is exactly the way back
  // to height 0.
  if (!c || !c->transformLeftFoot || !c->transformRightFoot) return 0.1f + pos3d.y;
  if (!HasAnimatedLegs(c))
    return std::min(c->transformLeftFoot->transform().position().y,
                    c->transformRightFoot->transform().position().y);
  return AnimatedFootHeight(*c, PelvisPose(*c));
}

float Stick::groundCorrection() const {
  GameEngineAnimatedCharacter* c = animatedCharacter;
  if (HasHead(c) && HasAnimatedLegs(c)) {
    const Pose pelvis = PelvisPose(*c);
    float head = AnimatedHeadHeight(*c, pelvis);
    if (head < 0.5f) return 0.5f - head;
    return 0.1f - AnimatedFootHeight(*c, pelvis);
  }
  float head = HeadHeight();
  if (head < 0.5f) return 0.5f - head;
  return 0.1f - LowerFootHeight();
}

// curSpeed is a distance per physics step, not per second, so a different fixed time step would
// change how fast figures run. runDir.y is the z direction.
void Stick::move() {
  pos3d.x += runDir.x * curSpeed;
  pos3d.z += runDir.y * curSpeed;
}

void Stick::FixedUpdate() {
  float dt = Time::fixedDeltaTime();
  timer += dt;
  timerEvalRun += dt;
  life += dt;
  // The clocks above go on during playback, but position, heading and actions stay untouched, so
  // that the match can resume from them.
  if (Game::playbackModeActive) return;

  bool isGoalie = _role == Game::Role::Goal;
  pos3d.x = Mathf::Clamp(pos3d.x, -Game::MAXX, Game::MAXX);
  runTo.x = Mathf::Clamp(runTo.x, -Game::MAXX, Game::MAXX);
  if (isGoalie) runTo.x = Mathf::Clamp(runTo.x, -44.325f, 44.325f);
  // The limit in z holds only during play; before the start and after the end figures may stand
  // beyond it.
  if (game && game->start && !game->end) {
    pos3d.z = Mathf::Clamp(pos3d.z, -Game::MAXZ, Game::MAXZ);
    runTo.z = Mathf::Clamp(runTo.z, -Game::MAXZ, Game::MAXZ);
  }

  bool ragdoll = animatedCharacter && animatedCharacter->isRagdoll;
  if (ragdoll) {
    // Only pos3d follows the body; the figure's transform stays behind until doStandUp moves it
    // there.
    if (Rigidbody* p = Pelvis()) {
      glm::vec3 pp = p->position();
      pos3d.x = pp.x;
      pos3d.z = pp.z;
    }
  } else if (colliding == 0) {
    transform().setPosition(pos3d);
  } else {
    // In contact the physics decides x and z and only the height is imposed. pos3d is read back
    // from the body, and the velocity keeps it pressing on in its running direction.
    glm::vec3 cur = transform().position();
    transform().setPosition({cur.x, pos3d.y, cur.z});
    if (auto* rb = GetComponent<Rigidbody>()) {
      glm::vec3 bp = rb->position();
      pos3d.x = bp.x;
      pos3d.z = bp.z;
      rb->setVelocity({10.0f * runDir.x, 0.0f, 10.0f * runDir.y});
    }
    int pad = game ? game->ControllingUser(KI) : -1;
    // A user who has let go of the stick stops here; otherwise the figure would go on pushing
    // towards its old target.
    if (pad >= 0 && glm::length(game->joyState[pad].axis) == 0.0f) runTo = pos3d;
  }

  while (rot3dnow > 0.0f && std::fabs(rot3dnow - rot3d) > 180.0f) rot3dnow -= 360.0f;
  while (rot3dnow < 0.0f && std::fabs(rot3dnow - rot3d) > 180.0f) rot3dnow += 360.0f;
  // The loops above have shifted rot3dnow by whole turns to avoid the long way round: 170 with a
  // target of -170 becomes -190, leaving 20 degrees to go. Each step then turns by at most
  // rot3dspeed and lands exactly: from 0 to 25 at speed 10 it goes 10, 20, 25.
  if (std::fabs(rot3dnow - rot3d) >= rot3dspeed)
    rot3dnow += rot3d > rot3dnow ? rot3dspeed : -rot3dspeed;
  else
    rot3dnow = rot3d;
  if (!ragdoll && animatedCharacter) {
    // Most steps turn by nothing: the same angle needs no new quaternion.
    if (rot3dnow + 90.0f != modelYaw_) {
      modelYaw_ = rot3dnow + 90.0f;
      modelRotation_ = Quat::Euler(0.0f, modelYaw_, 0.0f);
    }
    animatedCharacter->transform().setLocalRotation(modelRotation_);
  }
  // A diving goalkeeper's body is in the ball's way: his limbs block what his hands miss.
  if (isGoalie && !ragdoll && animatedCharacter) animatedCharacter->SetBodiesSolid(goaljump > 0);

  // The order counts: LookStep reads the flags ActionStep has just changed, and MarkerStep puts
  // the shadow at the position just moved to.
  ActionStep();
  LookStep();
  MarkerStep();
}

void Stick::ActionStep() {
  // The ground correction (a walk down the animated pose) only where it is used.
  const float pi = Mathf::PI;
  if (faint == 1) {
    move();
    curSpeed *= 0.95f;
    if (Rigidbody* p = Pelvis()) {
      bool upward = p->velocity().y > 0.0f;
      GameEngineAnimatedCharacter* c = animatedCharacter;
      // While the pelvis rises, the knees are driven along runDir and the head and pelvis against
      // it, with strengths drawn between 450 and 550 so falls differ. Once it sinks, a downward
      // force shortens the fall.
      if (upward) {
        float k1 = 500.0f + Random::Range(-50.0f, 50.0f);
        float k2 = 500.0f + Random::Range(-50.0f, 50.0f);
        glm::vec3 d{runDir.x, -0.2f, runDir.y};
        if (c->bodyLeftKnee) c->bodyLeftKnee->AddForce(k1 * d);
        if (c->bodyRightKnee) c->bodyRightKnee->AddForce(k2 * d);
        // At the head: it tips the trunk back while the knees go forward.
        if (c->bodyHead && c->boneHead)
          c->bodyHead->AddForceAtPosition({-k2 * runDir.x, 0.5f * k2, -k2 * runDir.y},
                                          c->boneHead->transform().position());
        p->AddForce({-k2 * runDir.x, 0.0f, -k2 * runDir.y});
      } else {
        p->AddForce({0.0f, -3000.0f, 0.0f});
      }
    }
    // The head near the ground ends the fall; the time limit, shorter for a goalkeeper, covers a
    // body that never gets that low. Resetting the timer gives the half second of lying still
    // before doStandUp.
    if (HeadHeight() < 0.5f || timer > (_role == Game::Role::Goal ? 2.0f : 5.0f)) {
      faint = 2;
      timer = 0.0f;
    }
  } else if (faint == 2) {
    if (timer > 0.5f) doStandUp();
  } else if (trip > 0) {
    if (trip == 1) {
      if (timer <= 0.5f)
        pos3d.y = 1.5f * std::sin(pi * timer / 0.4f);
      else
        settle(groundCorrection());
      curSpeed *= 0.92f;
    } else {
      curSpeed = 0.05f;
      settle(groundCorrection());
    }
    move();
    if (!IsAnimationRunning(AnimationState::Tackle) && !IsAnimationRunning(AnimationState::Stumble))
      trip = 0;
  } else if (slide > 0) {
    if (slide == 1) {
      runDir = Unit({runTo.x - pos3d.x, runTo.z - pos3d.z});
      curSpeed = 0.3f;
      SetRot3d(runTo);
      // Turns the body sideways to the slide. It lasts because LookStep skips a sliding figure.
      rot3d -= 70.0f;
      slide = 2;
    }
    // Sinks to -0.375 at half a second and stays there until the slide is over and the running or
    // standing branch settles the height again.
    if (timer <= 0.5f) pos3d.y = -0.375f * std::sin(pi * timer);
    move();
    curSpeed *= 0.95f;
    if (!IsAnimationRunning(AnimationState::Slide)) slide = 0;
  } else if (goaljump > 0) {
    if (goaljump == 1) {
      glm::vec2 d{runTo.x - pos3d.x, runTo.z - pos3d.z};
      runDir = Unit(d);
      // The speed grows with the distance to cover: 6 away gives about 0.2 per step, and from
      // about 7.5 on the cap of 0.25 applies.
      curSpeed = std::min(0.0333f * glm::length(d), 0.25f);
      goaljump = 2;
    }
    if (timer <= 0.5f) {
      pos3d.y = goaljumpHeight * std::sin(pi * timer / 0.45f);
    } else {
      curSpeed *= 0.92f;
      settle(groundCorrection());
    }
    move();
    if (!IsAnimationRunning(AnimationState::BodyBlock)) goaljump = 0;
  } else if (standup) {
    settle(groundCorrection());
    // The half second leaves the animator time to enter the state; a test on the first step could
    // end the action before it began.
    if (timer > 0.5f && !IsAnimationRunning("StandUpBack") && !IsAnimationRunning("StandUpFront"))
      backToStand();
  } else if (receive > 0) {
    float c = ball ? ball->speed / 70.0f : 0.0f;
    // A figure faster than the ball it waits for stops dead. At ball speed 14 the limit is 0.2; at
    // 7 or less the ball counts as slow and the figure keeps its speed.
    if (c > 0.1f && curSpeed > c) curSpeed = 0.0f;
    if (jump) pos3d.y = std::sin(2.0f * pi * timer);
    if (std::fabs(pos3d.x) < 43.875f) pos3d.x += runDir.x * curSpeed;
    if (std::fabs(pos3d.z) < 24.375f) pos3d.z += runDir.y * curSpeed;
    if (jump) {
      curSpeed *= 0.95f;
      if (timer > 0.5f) backToStand();
    } else if (timer > 0.3f) {
      backToStand();
    }
  } else if (kick == 2) {
    move();
    curSpeed *= 0.75f;
    // The hop begins 0.1 s into the header, peaks at 1.5 after 0.35 s and is back at 0 after 0.6
    // s.
    if (timer >= 0.1f && timer <= 0.6f) pos3d.y = 1.5f * std::sin(2.0f * pi * (timer - 0.1f));
    if (!IsAnimationRunning(AnimationState::Header)) backToStand();
  } else if (kick == 1) {
    move();
    curSpeed *= 0.95f;
    if (timer <= 0.5f) pos3d.y = 1.5f * std::sin(2.0f * pi * timer);
    if (!IsAnimationRunning(AnimationState::Kick)) backToStand();
  } else if (pass > 0) {
    move();
    curSpeed *= 0.95f;
    if (!IsAnimationRunning(AnimationState::Kick)) backToStand();
  } else if (chearJump) {
    curSpeed = 0.025f;
    move();
    if (timer > 0.1f && timer <= 0.6f) pos3d.y = 2.5f * std::sin(2.0f * pi * (timer - 0.1f));
    if (timer > 0.6f && !IsAnimationRunning(AnimationState::ChearJump)) backToStand();
  } else if (dance != 0) {
    settle(groundCorrection());
    // Unlike a trigger, an integer parameter stays set, so it is cleared once the dance has begun.
    if (timer > 0.1f && animator) animator->SetInteger("DanceAnimation", 0);
    if (timer > 0.5f && !IsAnimationRunning("Dancing1") && !IsAnimationRunning("Dancing2") &&
        !IsAnimationRunning("Dancing3"))
      backToStand();
  } else if (throwin != 0) {
    curSpeed = 0.08f;
    move();
    // Only a throwin of 2 can end here, once the ball is more than 5 away; at 1 the figure keeps
    // stepping forward until another order clears it.
    if (throwin == 2 && ball &&
        glm::length(glm::vec2(ball->x() - pos3d.x, ball->z() - pos3d.z)) > 5.0f)
      throwin = 0;
  } else if (waitMs != 0) {
    // waitMs is compared in hundredths of a second: 50 ends the wait after half a second.
    if (timer * 100.0f > static_cast<float>(waitMs)) waitMs = 0;
  } else {
    settle(groundCorrection());
    glm::vec2 d{runTo.x - pos3d.x, runTo.z - pos3d.z};
    float dist = glm::length(d);
    runDir = Unit(d);
    // Targets within 0.25 count as reached, which keeps a standing figure from twitching after
    // tiny changes of runTo.
    if (dist > 0.25f && !dontMove) {
      float c = 0.18f;
      if (defend != 0.0f) c = dontWalk ? 0.18f : 0.1f;
      if (dontRun && !dontWalk) {
        SetAnimationState(AnimationState::Walk);
        c = 0.1f;
      } else {
        SetAnimationState(AnimationState::Run);
      }
      // Moves a fifth of the way to the wanted speed each step. From rest with a target of 0.18 it
      // gives 0.036, then 0.065, so starts and changes of pace are gradual.
      curSpeed = (c * speed + 4.0f * curSpeed) / 5.0f;
      move();
      // A step longer than the remaining distance would overshoot and make the figure run back, so
      // it lands on the target.
      if (dist < curSpeed) {
        pos3d.x = runTo.x;
        pos3d.z = runTo.z;
      }
      timer = 0.0f;
      clearAll();
      run = 1;
    } else {
      if (active && !faint) {
        timer = 0.0f;
        clearAll();
        rot3dspeed = 10.0f;
        SetAnimationState(AnimationState::Stand);
      }
      run = 0;
      curSpeed = 0.0f;
    }
  }
}

// Falls, slides and cheer jumps keep the heading they set themselves. A dive faces the centre, a
// dance faces far down -z, and a standing or defending figure watches the ball; other runners look
// where they run. A throw-in keeps its heading.
void Stick::LookStep() {
  runTo.y = 0.0f;
  if (faint || standup || chearJump || trip || slide) return;
  if (goaljump)
    SetRot3d({0.0f, 0.0f, 0.0f});
  else if (dance)
    SetRot3d({0.0f, 0.0f, -100.0f});
  else if (!run && !throwin)
    SetRot3d(ball ? ball->position() : runTo);
  else if (run && defend != 0.0f)
    SetRot3d(ball ? ball->position() : runTo);
  else if (run)
    SetRot3d(runTo);
}

void Stick::MarkerStep() {
  // The height of pos3d is left out, so the shadow stays on the ground while the figure jumps.
  posShadow = {pos3d.x, 0.01f, pos3d.z};
  if (visualParts) {
    // By an offset where that is exact: no matrix inverse per step.
    if (AtTopUnturned(transform()))
      visualParts->transform().setLocalPosition(posShadow - transform().localPosition());
    else
      visualParts->transform().setPosition(posShadow);
  }
  if (!game) return;

  const MatchSettings* ms = game->settings ? &*game->settings : nullptr;
  bool mayShow = !(ms && (ms->demo || ms->autoRun)) && !game->endMatch && !game->goal;
  int pad = game->ControllingUser(KI);
  bool controlled = pad >= 0;
  // The test on KI keeps a figure with a negative index from matching a negative passTarget.
  bool isTarget = game->passTarget == KI && KI >= 0;
  bool single = !ms || ms->players <= 1;
  controlShown = mayShow && (controlled || isTarget);
  arrowShown = controlShown && controlled;
  // At kick-off the arrow is hidden, and with a single user so is the marker of a pass target that
  // user does not control.
  if (game->kickoff) {
    arrowShown = false;
    if (single && isTarget && !controlled) controlShown = false;
  }
  static const glm::vec4 kUserColors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
  // Colours tell several users apart; a single user, a mere pass target and pads beyond the fourth
  // get white.
  markerColor = (!single && controlled && pad < 4) ? kUserColors[pad] : glm::vec4(1.0f);
  // The pulse and the arrow's stretch are worked out only for markers on show.
  if (controlShown) controlAlpha = controlled ? 0.4f : 0.4f + 0.4f * std::sin(20.0f * life);

  // Without stick input the arrow points along the team's side of play, 0 or 180. Stick input
  // replaces that: pushed right it gives 0, pushed up -90.
  float angle = ((game->side == 1 && team == Game::Team::Team2) ||
                 (game->side == -1 && team == Game::Team::Team1))
                    ? 0.0f
                    : 180.0f;
  float s = 0.0f;
  if (controlled) {
    const Game::JoyState& js = game->joyState[pad];
    if (glm::length(js.axis) > 0.0f)
      angle = std::atan2(js.axis.x, js.axis.y) * Mathf::Rad2Deg - 90.0f;
    // Holding the button stretches the arrow: a pressTime of 0.5 adds 3 to its length and takes 3
    // off its width, and 4 is the limit.
    if (js.buttonHeld) s = std::min(4.0f, 6.0f * js.pressTime);
  }
  arrowAngle = angle;
  if (arrowShown)
    arrowScale = {s + scaleArrow.x - std::fabs(2.5f * std::sin(angle * Mathf::Deg2Rad)),
                  scaleArrow.y - s, 1.0f};

  if (control) control->SetActive(controlShown);
  if (spriteRendererControl)
    spriteRendererControl->color = glm::vec4(glm::vec3(markerColor), controlAlpha);
  if (arrow) {
    arrow->SetActive(arrowShown);
    // Hidden arrows (all but the users' figures) need no pose.
    if (arrowShown) {
      arrow->transform().setRotation(Quat::Euler(90.0f, angle, 0.0f));
      arrow->transform().setLocalScale(arrowScale);
    }
  }
  if (spriteRendererArrow) spriteRendererArrow->color = glm::vec4(glm::vec3(markerColor), 0.4f);
}

// --- Contacts and events -------------------------------------------------------

void Stick::OnCollisionEnter(const Collision& c) {
  // Contacts are counted rather than flagged, since several can overlap; FixedUpdate returns to
  // placing the figure itself when the last one ends.
  ++colliding;
  if (c.collider && c.collider->materialName.starts_with("Bande") && ball)
    PlaySound(ball->audioClipBallStop, 0.5f);
}

void Stick::OnCollisionExit(const Collision&) {
  // SetBodyColliderActive may have zeroed the count already, and an exit arriving afterwards must
  // not take it below 0.
  if (colliding > 0) --colliding;
}

void Stick::OnMessage(std::string_view message) {
  if (message == "throwInReleaseBallEvent") throwInReleaseBallEvent();
}

// A sleeping body would not start to fall when the ragdoll takes over.
void Stick::EnableRagdollForBody(Rigidbody* body, GameEngineAnimatedCharacter*) {
  if (body) body->WakeUp();
}

void Stick::PlaySound(const AudioClipPtr& clip, float volume) {
  Game::PlayRecordableAudioClip(clip, pos3d, volume);
}
