/*
 * Builds the physical pitch piece by piece: turf, goals, match controller and ball, each as named
 * scene objects with their colliders. The builders share the constants of Game and MatchPhysics,
 * so the goal mouth, the ball and the surfaces stay in step. They keep no state, and each call
 * creates new objects. Only BuildBall has an inner order that matters: its helpers come first and
 * the ball is switched on last.
 */
#include "match/MatchPitch.h"

#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchPhysics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Effects.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace MatchPitch {
namespace {
constexpr float kPostRadius = 0.12f;

// The centre is local to the parent, and the size is given as full edge lengths, not half extents.
GameObject* Box(const char* name, GameObject* parent, glm::vec3 center, glm::vec3 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().setLocalPosition(center);
  o->AddComponent<BoxCollider>()->setSize(size);
  return o;
}
}  // namespace

GameObject* BuildLawn() {
  GameObject* lawn = GameObject::Create("LawnPhysic");
  auto* plane = lawn->AddComponent<PlaneCollider>();
  plane->materialName = "Lawn";
  plane->setBounciness(MatchPhysics::kTurfBounciness);
  plane->setFriction(MatchPhysics::kTurfFriction);
  plane->setRollingFriction(MatchPhysics::kBallRollingFriction);
  return lawn;
}

// The side is both a sign and a factor, so only -1 and 1 put the goal on a goal line.
GameObject* BuildGoal(int side) {
  GameObject* goal = GameObject::Create(side < 0 ? "Goal1" : "Goal2");
  float x = side * Game::HALFX;
  goal->transform().setPosition({x, 0.0f, 0.0f});
  // Posts and bar are moved out by their radius, so the opening between their inner faces stays
  // exactly GOALZ to each side and GOALY high.
  const float zPost = Game::GOALZ + kPostRadius, top = Game::GOALY + kPostRadius;
  for (int s = -1; s <= 1; s += 2) {
    GameObject* post = GameObject::Create(s < 0 ? "PoleLeft" : "PoleRight", goal);
    post->transform().setLocalPosition({0.0f, 0.0f, s * zPost});
    auto* c = post->AddComponent<CylinderCollider>();
    c->setRadius(kPostRadius);
    c->setHeight(top);
    // The cylinder is centred on its own middle; raising it by half its height stands it on the
    // turf.
    c->setCenter({0.0f, top / 2, 0.0f});
    c->setBounciness(0.4f);
  }
  GameObject* bar =
      Box("PoleTop", goal, {0.0f, top, 0.0f}, {2 * kPostRadius, 2 * kPostRadius, 2 * zPost});
  bar->GetComponent<BoxCollider>()->setBounciness(0.4f);
  // Outward points away from the pitch: for side -1 the back net lies at a smaller x than the goal
  // line. The side and top nets are 0.1 thick and shifted by half of that, so their inner faces
  // meet the post and bar centre lines.
  const float depth = Game::GOALX, outward = side * depth;
  // Nets soak the ball up: no bounce, much friction.
  for (Collider* c : {Box("NetBack", goal, {outward, top / 2, 0.0f}, {0.1f, top, 2 * zPost})
                          ->GetComponent<Collider>(),
                      Box("Net", goal, {outward / 2, top / 2, -zPost - 0.05f}, {depth, top, 0.1f})
                          ->GetComponent<Collider>(),
                      Box("Net", goal, {outward / 2, top / 2, zPost + 0.05f}, {depth, top, 0.1f})
                          ->GetComponent<Collider>(),
                      Box("Net", goal, {outward / 2, top + 0.05f, 0.0f}, {depth, 0.1f, 2 * zPost})
                          ->GetComponent<Collider>()}) {
    c->setBounciness(0.0f);
    c->setFriction(1.0f);
  }
  return goal;
}

Game* BuildGame() {
  return GameObject::Create("Game")->AddComponent<Game>();
}

Ball* BuildBall() {
  // The quarter turn about x lays the upright sprite flat on the turf.
  for (const char* s : {"BallShadow1", "BallShadow2"}) {
    GameObject* o = GameObject::Create(s);
    o->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->color = {0, 0, 0, 0.4f};
    sr->size = {0.8f, 0.8f};
    sr->texture = ProceduralTextures::SoftDisc();
  }
  // The shadows and this particle object must exist before the ball goes live, because the ball
  // looks them up by name.
  GameObject* gras = GameObject::Create("GrasParticle");
  gras->AddComponent<ParticleSystem>()->startColor = {0.3f, 0.6f, 0.2f, 1.0f};

  GameObject* o = GameObject::Create("Ball");
  // Stays inactive until every component is added and set up, so the ball never goes live half
  // configured.
  o->SetActive(false);
  // One radius above the turf plane at y = 0, so the ball just touches it.
  o->transform().setPosition({0.0f, MatchPhysics::kBallRadius, 0.0f});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->setMass(MatchPhysics::kBallMass);
  rb->drag = MatchPhysics::kBallDrag;
  rb->angularDrag = MatchPhysics::kBallAngularDrag;
  // A fast ball can travel further in one step than the 0.1 thickness of a net; continuous
  // detection catches the hit in between.
  rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto* sc = o->AddComponent<SphereCollider>();
  sc->setRadius(MatchPhysics::kBallRadius);
  sc->setBounciness(MatchPhysics::kBallBounciness);
  sc->setFriction(MatchPhysics::kBallFriction);
  sc->setRollingFriction(MatchPhysics::kBallRollingFriction);
  sc->materialName = "Ball";
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->startWidth = 0.5f;
  auto* ball = o->AddComponent<Ball>();
  o->SetActive(true);
  return ball;
}

}  // namespace MatchPitch
