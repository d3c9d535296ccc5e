#include "scenes/KitPreviewScene.h"

#include <algorithm>

#include "competitions/records/TeamDefinition.h"
#include "match/ChangeCharacterColor.h"
#include "match/FigureClips.h"
#include "match/FigureModel.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/io/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"
#include "profile/PlayerProfile.h"

namespace {
// The two sides stand this far apart, so neither camera sees the other figure.
constexpr float kSideSpacing = 50.0f;
// Seconds of standing between two celebrations.
constexpr float kIdleSeconds = 4.0f;
// The celebrations the figure goes through in turn; each returns to standing.
constexpr const char* kMoves[] = {"ChearJump", "Dancing1", "Dancing2", "Dancing3"};
constexpr int kMoveCount = sizeof(kMoves) / sizeof(kMoves[0]);

// Standing with the hands on the hips, then a celebration now and then. The
// match's controller would draw its idle variant at random; this one is the
// same every time.
AnimatorControllerPtr PreviewController() {
  static AnimatorControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", FigureClips::Clip("Stand1"));
    for (const char* m : kMoves) {
      c->AddState(m, FigureClips::Clip(m));
      c->AddTransition(m, "Idle", 0.25f).AtExitTime(1.0f);
    }
    c->SetDefaultState("Idle");
    return AnimatorControllerPtr(c);
  }();
  return shared;
}

const TeamDefinition* FindTeam(const std::string& name) {
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp || name.empty()) return nullptr;
  for (const TeamDefinition* t : pp->teamDefinitions)
    if (t && t->nameTeam == name) return t;
  // The storage keys' name of a team does as well.
  for (const TeamDefinition* t : pp->teamDefinitions)
    if (t && t->assetName == name) return t;
  return nullptr;
}

void PutOnLayer(GameObject* root, int layer) {
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) r->layer = layer;
}
}  // namespace

void KitPreviewScene::Awake() {
  KitPreview::Install(this);
}

void KitPreviewScene::OnDestroy() {
  // The stage goes with this object; only the pictures and the menus' link stay to drop.
  for (Side& s : sides_) {
    if (s.camera) s.camera->targetTexture.reset();
    s = Side{};
  }
  stage_ = nullptr;
  gone_ = true;
  if (KitPreview::Renderer() == this) KitPreview::Install(nullptr);
}

void KitPreviewScene::BuildStage() {
  stage_ = GameObject::Create("KitPreviewStage", gameObject());
  stage_->transform().setPosition(stagePosition);
  // High on the camera's side, a little from the right: the shadow falls on the disc.
  GameObject* light = GameObject::Create("KitPreviewLight", stage_);
  light->transform().setRotation(
      Quat::LookRotation(glm::normalize(glm::vec3(-0.2f, -1.0f, -0.5f))));
  auto* l = light->AddComponent<Light>();
  l->color = {1.0f, 0.97f, 0.9f};
  l->intensity = 0.8f;
  l->ambient = {0.5f, 0.52f, 0.56f};
}

void KitPreviewScene::BuildSide(int side) {
  Side& s = sides_[side];
  s.root = GameObject::Create("KitPreviewSide" + std::to_string(side), stage_);
  s.root->transform().setLocalPosition({side * kSideSpacing, 0.0f, 0.0f});
  const glm::vec3 base = s.root->transform().position();

  // A plain disc to stand on, a shade lighter than the background.
  GameObject* floor = GameObject::Create("KitPreviewFloor", s.root);
  auto* fr = floor->AddComponent<MeshRenderer>();
  static const MeshPtr disc = [] {
    auto m = std::make_shared<Mesh>(MeshFactory::Disc(0.9f, 40));
    m->RecalculateBounds();
    return m;
  }();
  fr->mesh = disc;
  fr->material = std::make_shared<Material>();
  fr->material->color = glm::vec4(glm::vec3(background) * 1.9f + 0.04f, 1.0f);
  fr->material->unlit = true;

  GameObject* camObj = GameObject::Create("KitPreviewCamera" + std::to_string(side), s.root);
  camObj->transform().setPosition(base + glm::vec3(0.0f, 1.45f, 6.2f));
  camObj->transform().LookAt(base + glm::vec3(0.0f, 1.2f, 0.0f));
  s.camera = camObj->AddComponent<Camera>();
  s.camera->fieldOfView = 28.0f;
  s.camera->nearClipPlane = 1.0f;
  s.camera->farClipPlane = 20.0f;
  s.camera->backgroundColor = background;
  s.camera->cullingMask = 1 << (kFirstLayer + side);
  s.camera->depth = -10.0f;
  s.target = std::make_shared<RenderTexture>(width, height);
  // Until the first frame is drawn the picture shows the background, not white.
  s.target->texture->Fill(Texture::FromColor(background));
  s.target->texture->wrap = Texture::Wrap::Clamp;
  s.target->texture->name = "KitPreview" + std::to_string(side);
  s.target->texture->MarkChanged();
  s.camera->targetTexture = s.target;
  PutOnLayer(s.root, kFirstLayer + side);
}

void KitPreviewScene::BuildFigure(int side, bool woman) {
  Side& s = sides_[side];
  if (s.figure) {
    GameObject* old = s.figure->gameObject();
    old->SetActive(false);
    GameObject::Destroy(old);
  }
  GameEngineAnimatedCharacter* c =
      FigureModel::BuildBodyModel(s.root, woman ? "PlayerGirl" : "Player", false, woman);
  GameObject* body = c->gameObject();
  // Turned a little toward the middle of the menu.
  body->transform().setLocalEulerAngles({0.0f, side == 0 ? 20.0f : -20.0f, 0.0f});
  for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>(true)) r->castShadows = true;
  s.animator = body->AddComponent<Animator>();
  s.animator->updateMode = Animator::UpdateMode::UnscaledTime;
  s.animator->setAvatar(c->avatar);
  s.animator->setController(PreviewController());
  c->parentAnimator = s.animator;
  PutOnLayer(body, kFirstLayer + side);
  s.figure = c;
  s.woman = woman;
  // The two sides celebrate at different moments.
  s.clock = side * kIdleSeconds * 0.5f;
  s.move = side;
}

void KitPreviewScene::Show(int side, const std::string& teamName, int kit) {
  if (side != 0 && side != 1) {
    Log::Warningf("KitPreviewScene: no side {} (0 or 1), nothing shown", side);
    return;
  }
  if (gone_) return;
  const TeamDefinition* team = FindTeam(teamName);
  if (!team) {
    Log::Warningf("KitPreviewScene: no team named '{}', side {} shows no picture", teamName, side);
    Hide(side);
    return;
  }
  if (kit < 0 || kit >= ChangeCharacterColor::kKits) {
    Log::Warningf("KitPreviewScene: no kit {} (0-3) for '{}', showing its first kit", kit,
                  teamName);
    kit = 0;
  }
  if (!stage_) BuildStage();
  Side& s = sides_[side];
  if (!s.root) BuildSide(side);
  if (!s.figure || s.woman != team->isWoman) BuildFigure(side, team->isWoman);
  s.team = team;
  s.kit = kit;
  s.fresh = true;
  glm::vec4 pants, shirt, socks;
  ChangeCharacterColor::KitColors(*team, kit, pants, shirt, socks);
  ChangeCharacterColor::SetColor(s.figure, pants, shirt, socks, false);
  s.root->SetActive(true);
}

void KitPreviewScene::Hide(int side) {
  Side& s = sides_[side];
  if (s.root) s.root->SetActive(false);
  s.team = nullptr;
}

TexturePtr KitPreviewScene::Picture(int side) const {
  if (side != 0 && side != 1) return nullptr;
  const Side& s = sides_[side];
  return s.team && s.target ? s.target->texture : nullptr;
}

void KitPreviewScene::Release() {
  for (Side& s : sides_) {
    // Detach first: the renderer must not draw into a picture being dropped.
    if (s.camera) s.camera->targetTexture.reset();
    s = Side{};
  }
  if (stage_) {
    stage_->SetActive(false);
    GameObject::Destroy(stage_);
    stage_ = nullptr;
  }
}

void KitPreviewScene::Update() {
  const float dt = Time::unscaledDeltaTime();
  const unsigned interval = static_cast<unsigned>(std::max(1, redrawInterval));
  ++frame_;
  for (int i = 0; i < 2; ++i) {
    Side& s = sides_[i];
    if (s.camera) {
      s.camera->setEnabled(s.fresh || (frame_ + static_cast<unsigned>(i)) % interval == 0);
      s.fresh = false;
    }
    if (!s.team || !s.animator || !s.animator->IsInState("Idle")) continue;
    s.clock += dt;
    if (s.clock < kIdleSeconds) continue;
    s.clock = 0.0f;
    s.animator->CrossFade(kMoves[s.move], 0.2f);
    s.move = (s.move + 1) % kMoveCount;
  }
}

GameEngineAnimatedCharacter* KitPreviewScene::Figure(int side) const {
  if (side != 0 && side != 1) return nullptr;
  return sides_[side].team ? sides_[side].figure : nullptr;
}

Camera* KitPreviewScene::PreviewCamera(int side) const {
  if (side != 0 && side != 1) return nullptr;
  return sides_[side].camera;
}

const TeamDefinition* KitPreviewScene::Team(int side) const {
  if (side != 0 && side != 1) return nullptr;
  return sides_[side].team;
}

int KitPreviewScene::Kit(int side) const {
  if (side != 0 && side != 1) return 0;
  return sides_[side].kit;
}
