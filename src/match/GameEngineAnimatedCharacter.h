#pragma once
// One body model: its bones, the ragdoll bodies and the switch
// between animation (bodies kinematic, following the bones) and ragdoll
// (bodies simulated, the animator off).
#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

class Animator;
class MeshRenderer;
class Rigidbody;
class IGameEngineAnimatedCharacter;
class Skeleton;

class GameEngineAnimatedCharacter : public CloneableComponent<GameEngineAnimatedCharacter> {
 public:
  GameObject *bonePelvis = nullptr, *boneLeftHips = nullptr, *boneLeftKnee = nullptr,
             *boneLeftFoot = nullptr, *boneRightHips = nullptr, *boneRightKnee = nullptr,
             *boneRightFoot = nullptr, *boneLeftArm = nullptr, *boneLeftElbow = nullptr,
             *boneLeftHand = nullptr, *boneRightArm = nullptr, *boneRightElbow = nullptr,
             *boneRightHand = nullptr, *boneMiddleSpine = nullptr, *boneHead = nullptr;
  float totalMass = 75.0f;
  float strength = 1.0f;
  // The body each part rides on: a part without its own (the head, the forearms)
  // names the body of the bone it hangs from.
  Rigidbody *bodyPelvis = nullptr, *bodyLeftHips = nullptr, *bodyLeftKnee = nullptr,
            *bodyRightHips = nullptr, *bodyRightKnee = nullptr, *bodyLeftArm = nullptr,
            *bodyLeftElbow = nullptr, *bodyRightArm = nullptr, *bodyRightElbow = nullptr,
            *bodyMiddleSpine = nullptr, *bodyHead = nullptr;
  GameObject *transformLeftHand = nullptr, *transformRightHand = nullptr,
             *transformLeftFoot = nullptr, *transformRightFoot = nullptr;
  std::vector<Rigidbody*> ragdollBodyParts;  // each body once
  Skeleton* avatar = nullptr;                // the model's bones, as the animator binds them
  MeshRenderer* meshRenderer = nullptr;
  // The kit materials in slot order (skin first); body parts share them.
  std::vector<MaterialPtr> materials;
  Animator* parentAnimator = nullptr;
  bool isRagdoll = false;
  bool isAnimated = true;
  IGameEngineAnimatedCharacter* characterDelegate = nullptr;

  void Awake() override;
  void FixedUpdate() override;
  void FillRagdollBodyParts();
  void SwitchToAnimation();
  void SwitchToRagdoll();
  // While animated: the bodies as kinematic colliders that follow the bones, so
  // the ball meets the limbs (a diving goalkeeper), or out of the world again.
  void SetBodiesSolid(bool solid);
  bool bodiesSolid() const { return bodiesSolid_; }

  // A copy of `model` at the pose as the first child of parent.
  static GameEngineAnimatedCharacter* InstantiateCharacter(
      GameObject* parent, const GameEngineAnimatedCharacter* model,
      IGameEngineAnimatedCharacter* animatedCharacterInterface, const glm::vec3& position,
      const glm::quat& rotation, Animator* animator);

 private:
  bool bodiesSolid_ = false;
  // Copies keep their own references: the bones and bodies below the copy.
  void RebindFromHierarchy();
  float restTime_ = 0.0f;  // seconds the ragdoll has lain still
};
