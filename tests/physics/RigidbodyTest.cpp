/*
 * Checks how bodies move, collide, sleep and keep their state, and how collider values combine.
 * Expected numbers come from simple motion laws with a physics step of 0.02 s while frames run at
 * 60 per second, so 61 frames amount to 50 steps or one second. Tests act on a body through its
 * Rigidbody or through its object's transform, and much of what is checked is how these two stay
 * in agreement. The last test repeats a whole scene and demands identical results.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/Physics.h"

namespace {

TEST(Rigidbody, DroppedSphereBouncesAndSettlesOnThePlane) {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround("LawnPhysic", 0.6f);
  Rigidbody* ball = MakeBall("Ball", {0, 4, 0}, 0.375f, 0.6f);
  float lowest = 10, highestAfterBounce = 0;
  bool wentUp = false;
  for (int i = 0; i < 600; ++i) {
    app.Step();
    float y = ball->transform().position().y;
    lowest = std::min(lowest, y);
    if (ball->velocity().y > 1.0f) wentUp = true;
    // Heights count only after the ball has risen, so the drop height of 4 does not pass for a
    // bounce.
    if (wentUp) highestAfterBounce = std::max(highestAfterBounce, y);
  }
  EXPECT_TRUE(wentUp);
  EXPECT_GT(highestAfterBounce, 0.8f);
  EXPECT_LT(highestAfterBounce, 4.0f);
  EXPECT_GT(lowest, 0.2f);  // never sank through
  EXPECT_NEAR(ball->transform().position().y, 0.375f, 0.02f);
  EXPECT_LT(glm::length(ball->velocity()), 0.05f);
}

}  // namespace

namespace {

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesBalls) {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround();
  Rigidbody* pusher = MakeBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  pusher->setIsKinematic(true);
  Rigidbody* ball = MakeBall("Ball", {0, 0.375f, 0});
  app.StepFrames(5);
  EXPECT_TRUE(pusher->isSimulated());
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 0.1 take the box from -3 to 3, with its front face at 3.5, so a ball really
    // pushed ahead has its centre beyond that.
    pusher->transform().Translate({0.1f, 0, 0});  // 6 units/s along x
    app.Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-4f);  // the body never moves it
  // Fails only if a component has become NaN, which is unequal to itself.
  EXPECT_EQ(pusher->velocity(), pusher->velocity());
  EXPECT_GT(ball->transform().position().x, 3.3f);  // pushed ahead
  RaycastHit hit;
  // The ray falls on the box's new place, so queries must follow the transform as well.
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject, pusher->gameObject());
}

TEST(Rigidbody, KinematicJumpIsATeleportNotAPush) {
  Application app;
  Physics::setGravity({0, 0, 0});
  Rigidbody* holder = MakeBox("Holder", {-10, 0, 0}, {1, 1, 1});
  holder->setIsKinematic(true);
  Rigidbody* ball = MakeBall("Ball", {0.7f, 0, 0});
  app.StepFrames(3);
  // Moving 10 units in one 0.02 s step would count as 500 units/s. The box's face at 0.5 also
  // reaches past the ball's edge at 0.7 - 0.375 = 0.325, so some push out of the overlap is
  // expected and the bound allows for it.
  holder->transform().setPosition({0, 0, 0});  // placed at a restart, overlapping the ball
  app.StepFrames(3);
  EXPECT_LT(glm::length(ball->velocity()), 20.0f);  // a sweep of 10 units per step would fling it
}

TEST(Rigidbody, LeavingKinematicStartsStill) {
  Application app;
  Physics::setGravity({0, 0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
  ball->setIsKinematic(true);
  for (int i = 0; i < 10; ++i) {
    ball->transform().Translate({0.3f, 0, 0});  // held and carried
    app.Step();
  }
  EXPECT_GT(glm::length(ball->velocity()), 1.0f);  // it sweeps while carried
  // The speed shown while carried comes from the moving transform and must not be handed to the
  // dynamic body, or a released ball would fly off on its own.
  ball->setIsKinematic(false);
  EXPECT_EQ(ball->velocity(), glm::vec3(0.0f));
  ball->setVelocity({0, 5, 0});
  app.StepFrames(2);
  EXPECT_NEAR(ball->velocity().y, 5.0f, 1e-4f);
  EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-4f);
}

TEST(Rigidbody, BodiesOfOneGroupPassThroughEachOther) {
  struct Case {
    int a, b;
    bool meet;
  } cases[] = {{0, 0, true}, {1, 1, false}, {1, 2, true}, {0, 1, true}};
  for (const Case& c : cases) {
    Application scene;
    Physics::setGravity({0, 0, 0});
    Rigidbody* left = MakeBall("Left", {-2, 0, 0});
    Rigidbody* right = MakeBall("Right", {2, 0, 0});
    left->setCollisionGroup(c.a);
    right->setCollisionGroup(c.b);
    left->setVelocity({5, 0, 0});
    // At 5 units/s the gap of 4 - 0.75 = 3.25 closes in about 0.65 s, so one second is enough for
    // a hit to show in the right ball's speed.
    scene.StepFrames(60);
    EXPECT_EQ(right->velocity().x > 1.0f, c.meet) << c.a << " " << c.b;
  }
}

TEST(Rigidbody, IgnoredPairsPassThroughEachOther) {
  Application app;
  Physics::setGravity({0, -45, 0});
  GameObject* ground = MakeGround();
  Rigidbody* ball = MakeBall("Ball", {0, 1, 0});
  Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>());
  app.StepFrames(30);
  EXPECT_LT(ball->transform().position().y, -1.0f);
  // Passing false restores the pair. The ball has fallen far below by now, so it is put back and
  // its speed is cleared, because a teleport alone keeps it.
  Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>(), false);
  ball->transform().setPosition({0, 1, 0});
  ball->setVelocity({0, 0, 0});
  app.StepFrames(60);
  EXPECT_NEAR(ball->transform().position().y, 0.375f, 0.02f);
}

TEST(Rigidbody, MovingTheTransformOfADynamicBodyTeleportsIt) {
  Application app;
  Physics::setGravity({0, 0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 1, 0});
  ball->setVelocity({5, 0, 0});
  app.StepFrames(3);
  ball->transform().setPosition({20, 2, 0});
  app.Step();
  glm::vec3 p = ball->transform().position();
  // One frame of travel is 5 / 60 = 0.083. The tolerance absorbs the difference from a full
  // physics step, which would give 0.1.
  EXPECT_NEAR(p.x, 20.0f + 5.0f / 60.0f, 0.05f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-4f);  // speed kept
}

TEST(Rigidbody, ForceModesChangeVelocityAsDocumented) {
  // For mass 2 and force 10 the four modes give 0.1, 0.2, 5 and 10: the first two act over a
  // single 0.02 s step, while Force and Impulse are divided by the mass.
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step, mass 2, force 10
  } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2.0f},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Application app;
    Physics::setGravity({0, 0, 0});
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->setMass(2.0f);
    ball->angularDrag = 0.0f;
    app.StepFrames(1);
    ball->AddForce({10, 0, 0}, c.mode);
    app.StepFrames(3);  // one physics step runs in frames 2 to 4 at 60 frames per second
    EXPECT_NEAR(ball->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(Rigidbody, AngularSpeedStaysUnderItsCap) {
  Application app;
  Physics::setGravity({0, 0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
  ball->maxAngularVelocity = 20.0f;
  ball->setAngularVelocity({100, 0, 0});
  // The setter itself clamps 100 down to 20, before any frame has run.
  EXPECT_NEAR(glm::length(ball->angularVelocity()), 20.0f, 1e-3f);
  for (int i = 0; i < 10; ++i) {
    // Pushes about another axis in every frame, so the cap must hold for the length of the vector
    // and not just for one component.
    ball->AddTorque({0, 0, 50}, ForceMode::VelocityChange);
    app.Step();
    EXPECT_LE(glm::length(ball->angularVelocity()), 20.0f + 1e-3f);
  }
}

TEST(Rigidbody, FrozenAxesDoNotMove) {
  Application app;
  Physics::setGravity({0, -45, 0});
  Rigidbody* body = MakeBox("Board", {0, 5, 0}, {1, 1, 1});
  // Freezing height makes the body ignore gravity, and freezing rotation cancels the spin set
  // below, while x stays free.
  body->setConstraints(kFreezePositionY | kFreezeRotation);
  body->setVelocity({2, 0, 0});
  body->setAngularVelocity({0, 3, 0});
  app.StepFrames(30);
  glm::vec3 p = body->transform().position();
  EXPECT_NEAR(p.y, 5.0f, 1e-4f);
  EXPECT_GT(p.x, 0.5f);
  EXPECT_NEAR(glm::angle(body->transform().rotation()), 0.0f, 1e-4f);
}

TEST(Rigidbody, DragSlowsAFlyingBall) {
  Application app;
  Physics::setGravity({0, 0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
  ball->drag = 0.5f;
  ball->setVelocity({10, 0, 0});
  app.StepFrames(61);  // 50 steps, one second
  // Each step multiplies the speed by 1 - 0.5 * 0.02 = 0.99, and 50 steps leave 10 * 0.99^50,
  // about 6.05.
  EXPECT_NEAR(ball->velocity().x, 10.0f * std::pow(1.0f - 0.5f * 0.02f, 50.0f), 1e-3f);
}

TEST(Rigidbody, RollingFrictionStopsARollingBall) {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround()->GetComponent<Collider>()->setRollingFriction(0.02f);
  Rigidbody* ball = MakeBall("Ball", {0, 0.375f, 0});
  ball->GetComponent<Collider>()->setRollingFriction(0.02f);
  ball->setVelocity({10, 0, 0});
  app.StepFrames(180);
  EXPECT_LT(glm::length(ball->velocity()), 0.05f);
  EXPECT_GT(ball->transform().position().x, 1.0f);
  // The lower bound shows that it rolled before stopping; without braking it would have gone far
  // beyond 10 in these three seconds.
  EXPECT_LT(ball->transform().position().x, 10.0f);
}

TEST(Collider, CombineRulesAndWhichWins) {
  using C = Collider::Combine;
  // When the sides disagree, the stronger rule decides: Maximum over Multiply, Multiply over
  // Minimum, Minimum over Average. For example, Average against Multiply gives 0.2 * 0.6 = 0.12.
  struct Case {
    C a, b;
    float expected;  // for the values 0.2 and 0.6
  } cases[] = {
      {C::Average, C::Average, 0.4f},   {C::Minimum, C::Average, 0.2f},
      {C::Average, C::Multiply, 0.12f}, {C::Maximum, C::Minimum, 0.6f},
      {C::Multiply, C::Minimum, 0.12f}, {C::Maximum, C::Multiply, 0.6f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Collider::CombineValues(0.2f, c.a, 0.6f, c.b), c.expected);
    EXPECT_FLOAT_EQ(Collider::CombineValues(0.6f, c.b, 0.2f, c.a), c.expected);  // either side
  }
}

// A body whose collider takes the smaller rolling friction gets none from the turf.
TEST(Collider, RollingFrictionCombineDecidesWhetherTheTurfBrakesARoll) {
  auto rolled = [](Collider::Combine rule) {
    Application app;
    Physics::setGravity({0, -45, 0});
    MakeGround()->GetComponent<Collider>()->setRollingFriction(0.02f);
    Rigidbody* ball = MakeBall("Ball", {0, 0.375f, 0});
    // Only the rule changes between the two runs; the ball keeps its default rolling friction, so
    // any difference in the final speed comes from the combining.
    ball->GetComponent<Collider>()->rollingFrictionCombine = rule;
    ball->setVelocity({10, 0, 0});
    app.StepFrames(360);
    return glm::length(ball->velocity());
  };
  const float average = rolled(Collider::Combine::Average);
  const float minimum = rolled(Collider::Combine::Minimum);
  EXPECT_LT(average, 0.05f);  // braked to a stop
  EXPECT_GT(minimum, 1.0f);   // still rolling
}

// Static objects sleep and keep their boxes; moved by code they must still be met where
// they now are.
TEST(Rigidbody, StaticObjectMovedByCodeIsMetWhereItNowIs) {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround();
  MakeBox("Shelf", {20, 1, 0}, {2, 0.2f, 2}, false);
  Rigidbody* ball = MakeBall("Ball", {0, 4, 0});
  // Lets the shelf enter the world at x = 20 first, so that the move below really has to update an
  // object already at rest there.
  app.Step();
  GameObject::Find("Shelf")->transform().setPosition({0, 1, 0});
  app.StepFrames(90);
  // The shelf is 0.2 thick around y = 1, so its top is at 1.1 and the ball's centre rests one
  // radius above it.
  EXPECT_NEAR(ball->transform().position().y, 1.1f + 0.375f, 0.05f);
  // Queries see the new place too.
  GameObject::Find("Shelf")->transform().setPosition({5, 0.5f, 0});
  app.Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.gameObject->name(), "Shelf");
  EXPECT_NEAR(hit.point.y, 0.6f, 1e-3f);
}

TEST(Rigidbody, RestingBodyFallsAsleepAndWakesWhenTold) {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround();
  Rigidbody* ball = MakeBall("Ball", {0, 0.375f, 0});
  app.StepFrames(240);
  EXPECT_TRUE(ball->IsSleeping());
  ball->WakeUp();
  EXPECT_FALSE(ball->IsSleeping());
  ball->Sleep();
  EXPECT_TRUE(ball->IsSleeping());
  // Set while the ball is asleep, so it must also end that sleep and not merely prevent the next
  // one.
  ball->setCanSleep(false);
  app.StepFrames(240);
  EXPECT_FALSE(ball->IsSleeping());
  ball->AddForce({0, 500, 0}, ForceMode::Impulse);  // a force wakes it
  app.StepFrames(2);
  EXPECT_GT(ball->transform().position().y, 1.0f);
}

TEST(Rigidbody, StateSurvivesRebuildsAndNonSimulatedSpells) {
  Application app;
  Physics::setGravity({0, 0, 0});
  GameObject* o = GameObject::Create("Limb");
  auto* rb = o->AddComponent<Rigidbody>();  // before any collider
  rb->setIsKinematic(true);
  // Compare the check after the collider is added: a shape is enough to make a kinematic body
  // simulated.
  EXPECT_FALSE(rb->isSimulated());  // kinematic and shapeless: nothing to simulate
  o->AddComponent<CapsuleCollider>();
  EXPECT_TRUE(rb->isSimulated());
  rb->setIsKinematic(false);
  rb->setVelocity({1, 2, 3});
  // Changing the shape replaces the underlying body, so the speed has to be carried over to the
  // new one.
  o->GetComponent<CapsuleCollider>()->setRadius(0.2f);  // rebuilds the body
  EXPECT_EQ(rb->velocity(), glm::vec3(1, 2, 3));
  o->SetActive(false);
  EXPECT_FALSE(rb->isSimulated());
  o->SetActive(true);
  EXPECT_EQ(rb->velocity(), glm::vec3(1, 2, 3));
  app.StepFrames(61);
  // One second at 1 unit/s; the preserved speed must drive the motion and not just be reported.
  EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-3f);
}

TEST(Rigidbody, CentreOfMassSitsAtTheCollidersCentre) {
  // A limb whose capsule hangs below its pivot swings down under gravity.
  Application app;
  Physics::setGravity({0, -45, 0});
  GameObject* o = GameObject::Create("Limb");
  o->transform().setPosition({0, 5, 0});
  auto* cap = o->AddComponent<CapsuleCollider>();
  cap->setRadius(0.1f);
  cap->setHeight(1.0f);
  cap->setCenter({0, -0.5f, 0});
  auto* rb = o->AddComponent<Rigidbody>();
  // The capsule's centre lies 0.5 below the pivot at y = 5. The centre of mass is there, while
  // position() still reports the pivot.
  EXPECT_NEAR(rb->worldCenterOfMass().y, 4.5f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
  app.StepFrames(30);
  // Free fall keeps the offset between pivot and centre.
  EXPECT_NEAR(rb->position().y - rb->worldCenterOfMass().y, 0.5f, 1e-3f);
}

// Same inputs, same results: a few bodies tumbling on the turf.
std::vector<glm::vec3> RunScene() {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround("LawnPhysic", 0.5f);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 6; ++i) {
    Rigidbody* b =
        i % 2
            ? MakeBall("B" + std::to_string(i), {i * 0.3f, 1.0f + i, 0.1f * i}, 0.375f, 0.5f)
            : MakeBox("B" + std::to_string(i), {i * 0.3f, 1.0f + i, -0.1f * i}, {0.5f, 0.7f, 0.4f});
    b->setVelocity({3.0f - i, 0, 1.0f * i});
    b->setAngularVelocity({0.5f * i, 1, 0});
    bodies.push_back(b);
  }
  app.StepFrames(300);
  std::vector<glm::vec3> out;
  for (Rigidbody* b : bodies) out.push_back(b->transform().position());
  return out;
}

TEST(Physics, SameInputsGiveTheSameResults) {
  // Compares floats exactly, so nothing may leak from the first run into the second, nor may the
  // order of solving vary between them.
  EXPECT_EQ(RunScene(), RunScene());
}

}  // namespace
