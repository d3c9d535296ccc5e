/*
 * Checks ray queries and the joints that hold bodies together. The ray tests place boxes or a ball
 * and compare the reported hit with distances known from the geometry, some of them passing
 * through camera matrices first. Most joint tests build the same two-body leg with MakeLeg, then
 * kick it, move it or switch its bodies in and out of simulation, and measure where the thigh's
 * pivot ends up or how far it leans from straight down.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "PhysicsTestScene.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/util/MathUtil.h"

namespace {

TEST(Raycast, ReportsTheNearestHitWithinReach) {
  Application app;
  Physics::setGravity({0, 0, 0});
  // Static, so a hit on it has no rigidbody. Its near face is at 5 - 0.5 = 4.5, the distance
  // expected below.
  MakeBox("Near", {0, 0, 5}, {1, 1, 1}, false);
  Rigidbody* far = MakeBox("Far", {0, 0, 10}, {1, 1, 1});
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().setPosition({0, 0, 2});
  auto* trig = zone->AddComponent<BoxCollider>();
  trig->setIsTrigger(true);

  RaycastHit hit;
  // The direction has length 2, yet the distance must come out as 4.5 world units and not 2.25.
  // The trigger box in front is skipped because triggers are not asked for, and no frame has run,
  // so queries see newly made objects at once.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));  // direction need not be unit
  EXPECT_EQ(hit.gameObject->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.collider, GameObject::Find("Near")->GetComponent<BoxCollider>());

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, true));
  EXPECT_EQ(hit.gameObject, zone);
  // Starts behind the near box, so the far one is hit and its body is reported.
  ASSERT_TRUE(Physics::Raycast({0, 0, 7}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.rigidbody, far);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, hit));  // out of reach
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100, hit));   // nothing there
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));   // no direction
}

TEST(Raycast, NamesTheCompoundChildItHits) {
  Application app;
  GameObject* o = GameObject::Create("Goal");
  auto* left = o->AddComponent<BoxCollider>();
  left->setCenter({-3, 0, 0});
  auto* right = o->AddComponent<BoxCollider>();
  right->setCenter({3, 0, 0});
  // One body now carries both boxes, so the hit has to be traced back to the collider that owns
  // the child shape.
  o->AddComponent<Rigidbody>()->setIsKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, right);
  ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, left);
}

TEST(Raycast, FromACameraThroughAScreenPoint) {
  Application app;
  MakeBall("Ball", {0, 0, 0}, 1.0f)->setIsKinematic(true);
  glm::vec3 eye(0, 10, -20);
  glm::mat4 view = glm::lookAt(eye, glm::vec3(0), glm::vec3(0, 1, 0));
  glm::mat4 proj = glm::perspective(glm::radians(40.0f), 16.0f / 9.0f, 0.3f, 500.0f);
  glm::vec2 screen(1280, 720);

  Ray centre = Physics::ScreenPointToRay(view, proj, {640, 360}, screen);
  // The ray starts on the near plane, 0.3 in front of the eye, and not at the eye itself.
  EXPECT_NEAR(glm::length(centre.origin - eye), 0.3f, 0.05f);
  EXPECT_NEAR(glm::dot(centre.direction, glm::normalize(-eye)), 1.0f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::RaycastFromScreen(view, proj, {640, 360}, screen, 100, hit));
  EXPECT_EQ(hit.gameObject->name(), "Ball");
  // Top of the screen looks above the ball: the ray climbs relative to the centre one.
  Ray top = Physics::ScreenPointToRay(view, proj, {640, 0}, screen);
  EXPECT_GT(top.direction.y, centre.direction.y);
  EXPECT_FALSE(Physics::RaycastFromScreen(view, proj, {640, 0}, screen, 100, hit));
}

enum class JointKind { Character, Hinge, ToWorld };

// A fixed "Pelvis" with a "Thigh" hanging from a joint at the thigh's top.
struct Leg {
  Rigidbody* pelvis;
  Rigidbody* thigh;
  Joint* joint;
};
// Puts the hip at (0.2, 4.8, 0) when there is no parent: the pelvis at y = 5 plus the thigh's
// offset of (0.2, -0.2). The thigh is a child of the pelvis, so moving the pelvis by its transform
// carries it along.
Leg MakeLeg(JointKind kind, GameObject* parent = nullptr) {
  GameObject* pelvis = GameObject::Create("Pelvis", parent);
  pelvis->transform().setLocalPosition({0, 5, 0});
  pelvis->AddComponent<BoxCollider>()->setSize({0.6f, 0.3f, 0.3f});
  auto* rp = pelvis->AddComponent<Rigidbody>();
  rp->setIsKinematic(true);
  GameObject* thigh = GameObject::Create("Thigh", pelvis);
  thigh->transform().setLocalPosition({0.2f, -0.2f, 0});
  auto* cap = thigh->AddComponent<CapsuleCollider>();
  cap->setRadius(0.1f);
  cap->setHeight(0.8f);
  // A capsule 0.8 high centred 0.4 below the pivot has its top exactly at the pivot, which makes
  // the thigh's position the hip joint.
  cap->setCenter({0, -0.4f, 0});
  auto* rt = thigh->AddComponent<Rigidbody>();
  rt->setMass(8);
  Joint* j = nullptr;
  if (kind == JointKind::Hinge) {
    auto* h = thigh->AddComponent<HingeJoint>();
    h->minLimit = -120;
    h->maxLimit = 120;
    j = h;
  } else {
    j = thigh->AddComponent<CharacterJoint>();
    j->axis = {0, -1, 0};
  }
  // Connecting comes after the limits and axis are set, since it builds the joint from them. For
  // ToWorld no body is connected and the thigh hangs from a fixed point in the world.
  if (kind != JointKind::ToWorld) j->setConnectedBody(rp);
  return {rp, rt, j};
}

TEST(Joints, KeepTheBodiesTogether) {
  for (JointKind kind : {JointKind::Character, JointKind::Hinge, JointKind::ToWorld}) {
    Application app;
    Physics::setGravity({0, -45, 0});
    Leg leg = MakeLeg(kind);
    EXPECT_TRUE(leg.joint->isActive());
    leg.thigh->setVelocity({0, 0, 6});  // a kick to swing it
    app.StepFrames(120);
    glm::vec3 hipInWorld = leg.thigh->transform().position();
    // The thigh's own position is the joint point, so it must stay put however far the leg swings.
    EXPECT_NEAR(glm::distance(hipInWorld, glm::vec3(0.2f, 4.8f, 0)), 0.0f, 0.05f)
        << static_cast<int>(kind);
    EXPECT_LT(leg.thigh->worldCenterOfMass().y, 4.8f);  // it hangs, not falls
  }
}

// Widest swing from hanging straight down after a kick, in degrees.
float WidestSwing(JointKind kind, float limit) {
  Application app;
  Physics::setGravity({0, -45, 0});
  Leg leg = MakeLeg(kind);
  if (auto* h = dynamic_cast<HingeJoint*>(leg.joint)) {
    h->minLimit = -limit;
    h->maxLimit = limit;
  } else {
    auto* c = static_cast<CharacterJoint*>(leg.joint);
    c->swing1Limit = limit;
    c->swing2Limit = limit;
  }
  leg.joint->setConnectedBody(leg.pelvis);  // rebuilds with the new limits
  float widest = 0;
  leg.thigh->setVelocity({0, 0, 10});
  for (int i = 0; i < 90; ++i) {
    app.Step();
    // The thigh's downward direction in the world. Its y is minus the cosine of the lean, so -0.5
    // means 60 degrees; the clamp keeps rounding just past 1 from turning acos into NaN.
    glm::vec3 down = leg.thigh->transform().rotation() * glm::vec3(0, -1, 0);
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
  }
  return widest;
}

TEST(Joints, KeepTheirAngleRanges) {
  for (JointKind kind : {JointKind::Character, JointKind::Hinge}) {
    float narrow = WidestSwing(kind, 30), wide = WidestSwing(kind, 170);
    EXPECT_GT(narrow, 25.0f) << static_cast<int>(kind);
    EXPECT_LT(narrow, 42.0f) << static_cast<int>(kind);  // Bullet's limits give a little
    // The same kick swings much further under wide limits, which shows that the limit and not a
    // weak kick stopped the narrow swing.
    EXPECT_GT(wide, narrow + 20.0f) << static_cast<int>(kind);
  }
}

TEST(Joints, FollowTheirBodiesInAndOutOfTheWorld) {
  // The ragdoll switch: bodies kinematic without colliders, then dynamic with them.
  Application app;
  Physics::setGravity({0, -45, 0});
  Leg leg = MakeLeg(JointKind::Character);
  auto* cap = leg.thigh->GetComponent<CapsuleCollider>();
  cap->setEnabled(false);
  leg.thigh->setIsKinematic(true);
  // A kinematic body without a collider is not simulated, so the joint has nothing to hold and is
  // inactive.
  EXPECT_FALSE(leg.joint->isActive());
  leg.pelvis->transform().setPosition({10, 5, 0});  // animation moves the model meanwhile
  app.StepFrames(30);
  leg.thigh->setIsKinematic(false);
  cap->setEnabled(true);
  EXPECT_TRUE(leg.joint->isActive());
  app.StepFrames(60);
  // The thigh followed its parent while animated, so the hip is now at 10 + 0.2 and 5 - 0.2; a
  // joint still tied to the old place would drag it away.
  EXPECT_NEAR(glm::distance(leg.thigh->transform().position(), glm::vec3(10.2f, 4.8f, 0)), 0.0f,
              0.05f);
}

TEST(Joints, LimitsCountFromTheRestPoseNotFromWhereTheRagdollStarts) {
  Application app;
  Physics::setGravity({0, 0, 0});
  Leg leg = MakeLeg(JointKind::Hinge);
  auto* hinge = static_cast<HingeJoint*>(leg.joint);
  hinge->minLimit = -10;
  hinge->maxLimit = 10;
  auto* cap = leg.thigh->GetComponent<CapsuleCollider>();
  cap->setEnabled(false);
  leg.thigh->setIsKinematic(true);
  // Animation bends the knee far past the limits, then the ragdoll takes over.
  leg.thigh->transform().setLocalRotation(Quat::Euler(60, 0, 0));
  app.StepFrames(5);
  leg.thigh->setIsKinematic(false);
  cap->setEnabled(true);
  app.StepFrames(60);
  glm::vec3 down = leg.thigh->transform().rotation() * glm::vec3(0, -1, 0);
  // With no gravity only the joint can turn the thigh back. Limits counted from the 60 degree
  // starting pose would let it stay between 50 and 70, while limits from the rest pose bring it
  // near 10, with 20 allowing some give.
  EXPECT_LT(glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))), 20.0f);
}

TEST(Joints, LetGoWhenTheConnectedBodyIsDestroyed) {
  Application app;
  Physics::setGravity({0, -45, 0});
  Leg leg = MakeLeg(JointKind::Character);
  // Taken before the pelvis is destroyed, so the later checks go through the surviving object.
  GameObject* thigh = leg.thigh->gameObject();
  thigh->SetParent(nullptr);  // so that destroying the pelvis leaves the thigh
  GameObject::Destroy(leg.pelvis->gameObject());
  app.Step();
  EXPECT_EQ(leg.joint->connectedBody(), nullptr);
  // A joint that lost its body goes inactive; it does not turn into one fixed to the world, which
  // would be active without a connected body.
  EXPECT_FALSE(leg.joint->isActive());
  thigh->GetComponent<CapsuleCollider>()->setRadius(0.12f);  // rebuilds its body: no stale pointer
  app.StepFrames(30);
  EXPECT_LT(thigh->transform().position().y, 3.0f);  // falls free
}

TEST(Joints, CopiesConnectToTheirOwnBodies) {
  Application app;
  GameObject* model = GameObject::Create("Model");
  MakeLeg(JointKind::Character, model);
  GameObject* copy = GameObject::Instantiate(model);
  copy->transform().setPosition({20, 0, 0});
  app.Step();
  auto* joint = copy->FindChild("Pelvis/Thigh")->GetComponent<CharacterJoint>();
  ASSERT_NE(joint, nullptr);
  ASSERT_NE(joint->connectedBody(), nullptr);
  // The copied joint must refer to the pelvis inside its own copy, since a link to the original
  // would tie two models together.
  EXPECT_EQ(joint->connectedBody()->gameObject(), copy->FindChild("Pelvis"));
  EXPECT_TRUE(joint->isActive());
}

}  // namespace

// Islands held by joints may take fewer solver passes; a body without joints moves
// exactly as with the world's passes.
TEST(Joints, IslandsWithJointsTakeTheirOwnSolverPasses) {
  struct Run {
    glm::vec3 ball, thigh;
  };
  // Passing 0 leaves the joint islands on the world's own number of passes. The ball starts 3
  // units to the side, moves away and never meets the leg, so the two are solved in separate
  // islands.
  auto play = [](int jointPasses) {
    Application app;
    Physics::setGravity({0, -45, 0});
    PhysicsWorld::Of(app.world()).setJointSolverIterations(jointPasses);
    MakeGround();
    Rigidbody* ball = MakeBall("Ball", {3, 2, 0}, 0.375f, 0.5f);
    ball->setVelocity({2, 0, 1});
    Leg leg = MakeLeg(JointKind::Hinge);
    leg.thigh->setVelocity({0, 0, 10});
    app.StepFrames(60);
    return Run{ball->transform().position(),
               leg.thigh->transform().rotation() * glm::vec3(0, -1, 0)};
  };
  Run world = play(0), one = play(1);
  // Exact equality is intended: a changed pass count for the leg must not alter a single bit of
  // the ball's path.
  EXPECT_EQ(one.ball, world.ball);
  EXPECT_NE(one.thigh, world.thigh);
}
