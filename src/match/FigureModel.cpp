#include "match/FigureModel.h"

#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "match/FigureClips.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Stick.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/scene/GameObject.h"

namespace FigureModel {
namespace {

// Share of totalMass per ragdoll body. Seven bodies: the trunk (pelvis, chest and head
// in one), the arms (the forearm held straight; a keeper's bends) and the legs bending at
// the knee. A fall looks much the same from the stands; eleven bodies cost twice the step.
constexpr float kMassTrunk = 0.59f, kMassThigh = 0.10f, kMassShin = 0.055f, kMassArm = 0.05f,
                kMassUpperArm = 0.03f;
// The trunk's box: from below the pelvis to the shoulders, as wide and deep as the chest.
constexpr float kTrunkBottom = -0.125f, kTrunkTop = 0.725f;
// Collider radius of a goalkeeper's arms over the drawn arm; tuned on seeded demonstration
// matches with the ball's drag and gravity (MatchPhysics.h).
constexpr float kKeeperArmReach = 1.5f;

MeshPtr Shared(const std::string& key, const std::function<Mesh()>& make) {
  static std::map<std::string, MeshPtr> cache;
  auto& m = cache[key];
  if (!m) {
    m = std::make_shared<Mesh>(make());
    m->RecalculateBounds();
  }
  return m;
}

glm::mat4 At(const glm::vec3& p) {
  return glm::translate(glm::mat4(1.0f), p);
}

void AddMesh(GameObject* bone, const MeshPtr& mesh, const MaterialPtr& material) {
  GameObject* part = GameObject::Create(bone->name() + "Mesh", bone);
  auto* r = part->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
  r->castShadows = true;
}

GameObject* Bone(const char* name, GameObject* parent, const glm::vec3& local) {
  GameObject* b = GameObject::Create(name, parent);
  b->transform().setLocalPosition(local);
  return b;
}

// A limb segment hanging down from its bone: a capsule from 0 to -length.
void AddLimbMesh(GameObject* bone, float radius, float length, const MaterialPtr& material) {
  std::string key = "limb" + std::to_string(radius) + "/" + std::to_string(length);
  AddMesh(bone,
          Shared(key,
                 [&] {
                   Mesh m;
                   m.Append(MeshFactory::Capsule(radius, length, 8), At({0, -length, 0}));
                   return m;
                 }),
          material);
}

// With its body: a capsule collider over the segment.
void Limb(GameObject* bone, float radius, float length, const MaterialPtr& material, float mass,
          float colliderScale = 1.0f) {
  AddLimbMesh(bone, radius, length, material);
  auto* rb = bone->AddComponent<Rigidbody>();
  rb->setMass(mass);
  auto* c = bone->AddComponent<CapsuleCollider>();
  c->setRadius(radius * colliderScale);
  c->setHeight(length);
  c->setCenter({0, -length / 2, 0});
}

template <class J>
J* Join(GameObject* bone, GameObject* parentBone) {
  J* j = bone->AddComponent<J>();
  j->setConnectedBody(parentBone->GetComponent<Rigidbody>());
  return j;
}

// A shoulder-like joint twisting about the bone (y) by up to ±twist degrees
// and swinging by swing1 about x and swing2 about z.
void BallJoint(GameObject* bone, GameObject* parentBone, float twist, float swing1, float swing2) {
  auto* j = Join<CharacterJoint>(bone, parentBone);
  j->axis = {0, 1, 0};
  j->swingAxis = {1, 0, 0};
  j->lowTwistLimit = -twist;
  j->highTwistLimit = twist;
  j->swing1Limit = swing1;
  j->swing2Limit = swing2;
}

MaterialPtr Mat(glm::vec4 color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  return m;
}

}  // namespace

GameEngineAnimatedCharacter* BuildBodyModel(GameObject* parent, const std::string& name,
                                            bool goalie, bool woman) {
  GameObject* root = GameObject::Create(name, parent);
  const float total = 75.0f;
  const float w = woman ? 0.9f : 1.0f;  // narrower shoulders and hips

  MaterialPtr skin = Mat({0.93f, 0.75f, 0.6f, 1});
  MaterialPtr gloves = Mat({0.2f, 0.2f, 0.2f, 1});
  MaterialPtr shirt = Mat({1, 1, 1, 1}), pants = Mat({1, 1, 1, 1}), socks = Mat({1, 1, 1, 1});
  std::vector<MaterialPtr> materials =
      goalie ? std::vector<MaterialPtr>{skin, gloves, shirt, pants, socks}
             : std::vector<MaterialPtr>{skin, shirt, pants, socks};
  MaterialPtr hands = goalie ? gloves : skin;
  // A keeper's arms block a wider path than they show: gloves and the swing of
  // a dive (the body is solid only while diving).
  const float reach = goalie ? kKeeperArmReach : 1.0f;

  GameObject* pelvis = Bone("Pelvis", root, FigureClips::kPelvisRest);
  AddMesh(pelvis,
          Shared("pelvis" + std::to_string(w),
                 [&] {
                   return MeshFactory::Box({0.36f * w, 0.25f, 0.22f});
                 }),
          pants);
  {
    auto* rb = pelvis->AddComponent<Rigidbody>();
    rb->setMass(total * kMassTrunk);
    auto* c = pelvis->AddComponent<BoxCollider>();
    c->setSize({0.46f * w, kTrunkTop - kTrunkBottom, 0.26f});
    c->setCenter({0, 0.5f * (kTrunkTop + kTrunkBottom), 0});
  }

  GameObject* spine = Bone("MiddleSpine", pelvis, {0, 0.15f, 0});
  AddMesh(spine,
          Shared("chest" + std::to_string(w),
                 [&] {
                   Mesh m;
                   m.Append(MeshFactory::Box({0.46f * w, 0.55f, 0.26f}), At({0, 0.3f, 0}));
                   return m;
                 }),
          shirt);

  GameObject* head = Bone("Head", spine, {0, 0.6f, 0});
  AddMesh(head,
          Shared("head",
                 [] {
                   Mesh m;
                   m.Append(MeshFactory::Cylinder(0.07f, 0.08f, 8), glm::mat4(1.0f));
                   m.Append(MeshFactory::Sphere(0.17f, 10, 8), At({0, 0.22f, 0}));
                   return m;
                 }),
          skin);
  AddMesh(head,
          Shared(woman ? "hairLong" : "hair",
                 [woman] {
                   Mesh m;
                   m.Append(MeshFactory::Sphere(0.18f, 10, 8), At({0, 0.26f, -0.02f}));
                   if (woman)
                     m.Append(MeshFactory::Box({0.3f, 0.3f, 0.08f}), At({0, 0.12f, -0.15f}));
                   return m;
                 }),
          Mat({0.25f, 0.15f, 0.08f, 1}));

  for (int side = -1; side <= 1; side += 2) {
    const char* pre = side < 0 ? "Left" : "Right";
    GameObject* arm = Bone((std::string(pre) + "Arm").c_str(), spine, {side * 0.28f * w, 0.48f, 0});
    GameObject* elbow = nullptr;
    if (goalie) {
      // A keeper's forearms keep their bodies: a dive blocks with the bent arm, and the
      // reach was tuned so.
      Limb(arm, 0.065f, 0.3f, shirt, total * kMassUpperArm, reach);
      BallJoint(arm, pelvis, 40, 90, 80);
      elbow = Bone((std::string(pre) + "Elbow").c_str(), arm, {0, -0.3f, 0});
      Limb(elbow, 0.055f, 0.28f, skin, total * (kMassArm - kMassUpperArm), reach);
      auto* je = Join<HingeJoint>(elbow, arm);
      je->axis = {1, 0, 0};
      je->minLimit = -140;
      je->maxLimit = 0;
    } else {
      Limb(arm, 0.065f, 0.3f, shirt, total * kMassArm, reach);
      // The whole arm collides: the forearm rides on it straight (the ragdoll straightens it).
      arm->GetComponent<CapsuleCollider>()->setHeight(0.58f);
      arm->GetComponent<CapsuleCollider>()->setCenter({0, -0.29f, 0});
      BallJoint(arm, pelvis, 40, 90, 80);
      elbow = Bone((std::string(pre) + "Elbow").c_str(), arm, {0, -0.3f, 0});
      AddLimbMesh(elbow, 0.055f, 0.28f, skin);
    }
    GameObject* hand = Bone((std::string(pre) + "Hand").c_str(), elbow, {0, -0.28f, 0});
    AddMesh(hand,
            Shared("hand",
                   [] {
                     Mesh m;
                     m.Append(MeshFactory::Sphere(0.065f, 8, 6), At({0, -0.05f, 0}));
                     return m;
                   }),
            hands);

    GameObject* hips =
        Bone((std::string(pre) + "Hips").c_str(), pelvis, {side * 0.12f * w, -0.05f, 0});
    Limb(hips, 0.095f, 0.46f, pants, total * kMassThigh);
    // A hinge, not a ball joint: a falling leg swings forward and back, and a cone's
    // limits cost four hinges' worth of solver set-up.
    auto* jh = Join<HingeJoint>(hips, pelvis);
    jh->axis = {1, 0, 0};
    jh->minLimit = -90;
    jh->maxLimit = 30;
    GameObject* knee = Bone((std::string(pre) + "Knee").c_str(), hips, {0, -0.46f, 0});
    Limb(knee, 0.075f, 0.44f, socks, total * kMassShin);
    auto* jk = Join<HingeJoint>(knee, hips);
    jk->axis = {1, 0, 0};
    jk->minLimit = 0;
    jk->maxLimit = 140;
    GameObject* foot = Bone((std::string(pre) + "Foot").c_str(), knee, {0, -0.44f, 0});
    AddMesh(foot,
            Shared("boot",
                   [] {
                     Mesh m;
                     m.Append(MeshFactory::Box({0.12f, 0.1f, 0.27f}), At({0, -0.05f, 0.06f}));
                     return m;
                   }),
            Mat({0.1f, 0.1f, 0.1f, 1}));
  }

  // A fallen body lies still on the turf: the turf's rolling friction is for the ball,
  // and on the limbs it would only add solver rows to every contact.
  for (Collider* c : root->GetComponentsInChildren<Collider>(true))
    c->rollingFrictionCombine = Collider::Combine::Minimum;

  root->AddComponent<Skeleton>()->Bind({"Pelvis", "MiddleSpine", "Head", "LeftArm", "LeftElbow",
                                        "LeftHand", "RightArm", "RightElbow", "RightHand",
                                        "LeftHips", "LeftKnee", "LeftFoot", "RightHips",
                                        "RightKnee", "RightFoot"});
  auto* character = root->AddComponent<GameEngineAnimatedCharacter>();
  character->materials = std::move(materials);
  character->totalMass = total;
  return character;
}

GameObject* BuildFigure(const std::string& name, GameObject* parent) {
  GameObject* fig = GameObject::Create(name, parent);
  // Built inactive so that Awake runs once every part exists.
  fig->SetActive(false);
  BuildBodyModel(fig, "Player", false, false);
  BuildBodyModel(fig, "Goalie", true, false);
  BuildBodyModel(fig, "PlayerGirl", false, true);
  BuildBodyModel(fig, "GoalieGirl", true, true);

  GameObject* visual = GameObject::Create("VisualParts", fig);
  for (const char* s : {"Shadow1", "Shadow2"}) {
    GameObject* o = GameObject::Create(s, visual);
    o->transform().setLocalEulerAngles({90, 0, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->color = {0, 0, 0, 0.35f};
    sr->size = {0.9f, 0.9f};
    sr->texture = ProceduralTextures::SoftDisc();
  }
  GameObject* control = GameObject::Create("Control", visual);
  control->transform().setLocalEulerAngles({90, 0, 0});
  auto* controlSprite = control->AddComponent<SpriteRenderer>();
  controlSprite->size = {1.4f, 1.4f};
  controlSprite->texture = ProceduralTextures::Ring();
  GameObject* arrow = GameObject::Create("Arrow", visual);
  arrow->transform().setLocalScale({1.5f, 1.0f, 1.0f});
  auto* arrowSprite = arrow->AddComponent<SpriteRenderer>();
  arrowSprite->size = {1.0f, 0.5f};
  arrowSprite->texture = ProceduralTextures::Arrow();
  GameObject* gras = GameObject::Create("GrasParticleRun", visual);
  gras->AddComponent<ParticleSystem>();
  GameObject::Create("BodyCollider", fig);

  auto* rb = fig->AddComponent<Rigidbody>();
  rb->setMass(75.0f);
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  rb->setConstraints(kFreezeRotation | kFreezePositionY);
  auto* cap = fig->AddComponent<CapsuleCollider>();
  cap->setRadius(0.4f);
  // Clear of the turf even while the running stride lowers the body.
  cap->setHeight(1.8f);
  cap->setCenter({0, 1.3f, 0});
  cap->setEnabled(false);

  auto* anim = fig->AddComponent<Animator>();
  anim->setController(FigureClips::Controller());
  anim->updateMode = Animator::UpdateMode::Fixed;
  fig->AddComponent<Stick>();
  fig->SetActive(true);
  return fig;
}

}  // namespace FigureModel
