/*
 * Turns level definitions into scene objects: one object per level with its ball places and
 * obstacles below it, then the links between levels. BuildShipped loads and checks the content
 * first and builds only when both pass; Build itself checks nothing. Levels are created in a first
 * pass and linked in a second, since nextGame may name a level further down the list.
 */
#include "skillgame/SkillgameCourse.h"

#include <map>
#include <string>

#include "match/FigureClips.h"
#include "match/FigureModel.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "skillgame/Skillgame.h"
#include "skillgame/SkillgameStrallik.h"

namespace {
constexpr float kBallY = 0.375f;  // a ball place holds the ball resting on the turf

// Nests anchor, figure and body, so that the resting place, the swing and the facing each have a
// transform of their own.
void BuildObstacle(GameObject* level, const SkillgameObstacleDefinition& o, int index) {
  // The resting place; the figure swings about it as its child.
  GameObject* anchor = GameObject::Create("Obstacle (" + std::to_string(index) + ")", level);
  anchor->transform().setLocalPosition({o.rest.x, 0.0f, o.rest.y});
  GameObject* fig = GameObject::Create("SkillgameStrallik", anchor);
  auto* swing = fig->AddComponent<SkillgameStrallik>();
  swing->amplitude = o.amplitude;
  swing->speed = o.speed;
  swing->rotateDegrees = o.rotateDegrees;
  // Turned toward the user's side of the pitch.
  GameObject* body = GameObject::Create("Body", fig);
  body->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  GameEngineAnimatedCharacter* model = FigureModel::BuildBodyModel(body, "Player", false, false);
  // Training bibs: bright orange over dark shorts, so an obstacle never reads as a team-mate.
  if (model && model->materials.size() >= 4) {
    model->materials[1]->color = {1.0f, 0.45f, 0.05f, 1.0f};
    model->materials[2]->color = {0.12f, 0.12f, 0.16f, 1.0f};
    model->materials[3]->color = {1.0f, 0.45f, 0.05f, 1.0f};
  }
  // The limbs stay looks; one solid body blocks the figure and the ball.
  for (Rigidbody* rb : body->GetComponentsInChildren<Rigidbody>(true)) rb->setEnabled(false);
  for (Collider* c : body->GetComponentsInChildren<Collider>(true)) c->setEnabled(false);
  auto* anim = body->AddComponent<Animator>();
  anim->setController(FigureClips::Controller());
  auto* rb = fig->AddComponent<Rigidbody>();
  // Kinematic, so neither gravity nor an impact pushes the figure off its path.
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  auto* cap = fig->AddComponent<CapsuleCollider>();
  cap->setRadius(0.4f);
  cap->setHeight(2.0f);
  // Raised by half the height, so the capsule stands over the figure's origin instead of being
  // centred on it.
  cap->setCenter({0.0f, 1.0f, 0.0f});
  cap->materialName = "SkillgameStrallik";
}
}  // namespace

namespace SkillgameCourse {

GameObject* Build(const std::vector<SkillgameLevelDefinition>& levels) {
  GameObject* root = GameObject::Create("Skillgames");
  std::map<std::string, Skillgame*> byName;
  for (const SkillgameLevelDefinition& def : levels) {
    GameObject* level = GameObject::Create(def.name, root);
    auto* game = level->AddComponent<Skillgame>();
    game->firstGame = def.firstGame;
    byName[def.name] = game;
    // At most nine places are made. Index 0 becomes "BallPos (1)", the name by which
    // SkillgameRules::SetNextLevel looks places up.
    for (std::size_t i = 0; i < def.balls.size() && i < 9; ++i) {
      GameObject* place = GameObject::Create("BallPos (" + std::to_string(i + 1) + ")", level);
      place->transform().setLocalPosition({def.balls[i].x, kBallY, def.balls[i].y});
    }
    for (std::size_t i = 0; i < def.obstacles.size(); ++i)
      BuildObstacle(level, def.obstacles[i], static_cast<int>(i + 1));
    level->SetActive(false);
  }
  // A nextGame that names no level leaves the pointer null, which ends the course at that level.
  for (const SkillgameLevelDefinition& def : levels)
    if (auto it = byName.find(def.nextGame); it != byName.end())
      byName[def.name]->nextGame = it->second;
  return root;
}

GameObject* BuildShipped() {
  const auto file = Paths::AssetDir() / "content" / SkillgameLevels::kFileName;
  std::vector<SkillgameLevelDefinition> levels;
  std::vector<ContentIssue> issues;
  // A failed Load skips Check, so the rules are not run over half-read levels.
  if (!SkillgameLevels::Load(file, levels, issues) ||
      !SkillgameLevels::Check(levels, file.filename().string(), issues)) {
    for (const ContentIssue& i : issues) Log::Error("SkillgameCourse: " + i.text());
    return nullptr;
  }
  return Build(levels);
}

}  // namespace SkillgameCourse
