#include "match/GameEngineAnimatedCharacter.h"

#include <algorithm>

#include "match/IGameEngineAnimatedCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace {
// A ragdoll whose every part moves slower than this (units per second) for
// kRestTime seconds has come to rest.
constexpr float kRestSpeed = 1.0f;
constexpr float kRestTime = 0.5f;

GameObject* Bone(const GameObject* root, const char* name) {
  return root->FindDescendant(name);
}
// The bone's own body, or the one it rides on within the model below root.
Rigidbody* Body(const GameObject* root, GameObject* bone) {
  for (GameObject* b = bone; b && b != root; b = b->parent())
    if (auto* rb = b->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}
}  // namespace

void GameEngineAnimatedCharacter::RebindFromHierarchy() {
  GameObject* r = gameObject();
  bonePelvis = Bone(r, "Pelvis");
  boneLeftHips = Bone(r, "LeftHips");
  boneLeftKnee = Bone(r, "LeftKnee");
  boneLeftFoot = Bone(r, "LeftFoot");
  boneRightHips = Bone(r, "RightHips");
  boneRightKnee = Bone(r, "RightKnee");
  boneRightFoot = Bone(r, "RightFoot");
  boneLeftArm = Bone(r, "LeftArm");
  boneLeftElbow = Bone(r, "LeftElbow");
  boneLeftHand = Bone(r, "LeftHand");
  boneRightArm = Bone(r, "RightArm");
  boneRightElbow = Bone(r, "RightElbow");
  boneRightHand = Bone(r, "RightHand");
  boneMiddleSpine = Bone(r, "MiddleSpine");
  boneHead = Bone(r, "Head");
  bodyPelvis = Body(r, bonePelvis);
  bodyLeftHips = Body(r, boneLeftHips);
  bodyLeftKnee = Body(r, boneLeftKnee);
  bodyRightHips = Body(r, boneRightHips);
  bodyRightKnee = Body(r, boneRightKnee);
  bodyLeftArm = Body(r, boneLeftArm);
  bodyLeftElbow = Body(r, boneLeftElbow);
  bodyRightArm = Body(r, boneRightArm);
  bodyRightElbow = Body(r, boneRightElbow);
  bodyMiddleSpine = Body(r, boneMiddleSpine);
  bodyHead = Body(r, boneHead);
  transformLeftHand = boneLeftHand;
  transformRightHand = boneRightHand;
  transformLeftFoot = boneLeftFoot;
  transformRightFoot = boneRightFoot;
  meshRenderer = r->GetComponentInChildren<MeshRenderer>(true);
  avatar = r->GetComponent<Skeleton>();
}

void GameEngineAnimatedCharacter::Awake() {
  RebindFromHierarchy();
  FillRagdollBodyParts();
  SwitchToAnimation();
}

// A fallen body that has come to rest sleeps. The limits of its joints keep the
// solver trembling, so the physics world's own test (slow for two seconds) never
// passes, and seven bodies with six joints cost more than the rest of a step.
// A push, a force or a touch by anything moving wakes it.
void GameEngineAnimatedCharacter::FixedUpdate() {
  if (!isRagdoll || ragdollBodyParts.empty()) {
    restTime_ = 0.0f;
    return;
  }
  bool asleep = true, still = true;
  for (Rigidbody* b : ragdollBodyParts) {
    asleep = asleep && b->IsSleeping();
    still = still && glm::length(b->velocity()) < kRestSpeed;
  }
  restTime_ = still && !asleep ? restTime_ + Time::fixedDeltaTime() : 0.0f;
  if (restTime_ < kRestTime) return;
  restTime_ = 0.0f;
  for (Rigidbody* b : ragdollBodyParts) b->Sleep();
}

void GameEngineAnimatedCharacter::FillRagdollBodyParts() {
  ragdollBodyParts.clear();
  for (Rigidbody* b :
       {bodyPelvis, bodyLeftHips, bodyLeftKnee, bodyRightHips, bodyRightKnee, bodyLeftArm,
        bodyLeftElbow, bodyRightArm, bodyRightElbow, bodyMiddleSpine, bodyHead})
    if (b &&
        std::find(ragdollBodyParts.begin(), ragdollBodyParts.end(), b) == ragdollBodyParts.end())
      ragdollBodyParts.push_back(b);
  // Limbs of one body pass through each other: a fallen figure stays cheap to
  // simulate, and jointed neighbours never collided anyway. Each model (copies
  // too) has its own group, so two fallen figures still meet.
  static int nextGroup = 1;
  int group = nextGroup++;
  for (Rigidbody* b : ragdollBodyParts) b->setCollisionGroup(group);
}

void GameEngineAnimatedCharacter::SwitchToAnimation() {
  if (parentAnimator) parentAnimator->setEnabled(true);
  for (Rigidbody* b : ragdollBodyParts) {
    b->setVelocity(glm::vec3(0.0f));
    b->setAngularVelocity(glm::vec3(0.0f));
    b->setIsKinematic(true);
    for (Collider* c : b->gameObject()->GetComponents<Collider>()) c->setEnabled(false);
    // Out of the physics world while the bones are animated: 22 figures
    // would otherwise sync 242 idle bodies every step.
    b->setEnabled(false);
  }
  isRagdoll = false;
  isAnimated = true;
  bodiesSolid_ = false;
}

void GameEngineAnimatedCharacter::SetBodiesSolid(bool solid) {
  if (isRagdoll || bodiesSolid_ == solid) return;
  bodiesSolid_ = solid;
  for (Rigidbody* b : ragdollBodyParts) {
    b->setIsKinematic(true);
    for (Collider* c : b->gameObject()->GetComponents<Collider>()) c->setEnabled(solid);
    b->setEnabled(solid);
  }
}

void GameEngineAnimatedCharacter::SwitchToRagdoll() {
  isRagdoll = true;
  bodiesSolid_ = false;
  if (parentAnimator) parentAnimator->setEnabled(false);
  // A forearm without its own body lies along the arm's collider.
  for (GameObject* elbow : {boneLeftElbow, boneRightElbow})
    if (elbow && !elbow->GetComponent<Rigidbody>())
      elbow->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  for (Rigidbody* b : ragdollBodyParts) {
    b->setEnabled(true);
    b->setIsKinematic(false);
    for (Collider* c : b->gameObject()->GetComponents<Collider>()) c->setEnabled(true);
    if (characterDelegate) characterDelegate->EnableRagdollForBody(b, this);
  }
  isAnimated = false;
}

GameEngineAnimatedCharacter* GameEngineAnimatedCharacter::InstantiateCharacter(
    GameObject* parent, const GameEngineAnimatedCharacter* model,
    IGameEngineAnimatedCharacter* animatedCharacterInterface, const glm::vec3& position,
    const glm::quat& rotation, Animator* animator) {
  if (!model) return nullptr;
  if (animator) {
    animator->setEnabled(false);
    animator->setAvatar(model->avatar);
  }
  GameObject* copy = World::current()->Instantiate(model->gameObject(), parent);
  copy->SetAsFirstSibling();
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  auto* c = copy->GetComponent<GameEngineAnimatedCharacter>();
  c->parentAnimator = animator;
  c->characterDelegate = animatedCharacterInterface;
  c->SwitchToAnimation();
  if (animator) {
    animator->setEnabled(true);
    animator->setAvatar(c->avatar);
    animator->Rebind();
  }
  return c;
}
