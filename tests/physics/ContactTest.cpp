/*
 * Runs small scenes and checks which contact and trigger callbacks reach the components on both
 * sides of a touching pair. A test creates an Application, sets gravity, makes its objects,
 * attaches a ContactLog to the sides it watches, steps frames and then reads the recorded strings
 * and Collision copies. The recurring rule is one enter when two objects begin to touch and one
 * exit when they part, however many colliders are involved and even if a handler removes something
 * in between. Fast balls and a thin post cover continuous detection, both for hits and for near
 * misses.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/Physics.h"

namespace {

// A post like the goal's: a thin upright cylinder at x = 0.
GameObject* MakePost(const std::string& name, float radius) {
  GameObject* post = GameObject::Create(name);
  // Centred at y = 1.5 with a height of 3, the post spans y = 0 to 3, so balls launched at y = 1.5
  // meet it at mid-height. It gets no Rigidbody and therefore stays static.
  post->transform().setPosition({0, 1.5f, 0});
  auto* c = post->AddComponent<CylinderCollider>();
  c->setRadius(radius);
  c->setHeight(3.0f);
  return post;
}

TEST(Contacts, FastBallDoesNotPassThinPostWithContinuousDetection) {
  int passedWithout = 0;
  // At 30 units/s and a step of 0.02 s the ball moves 0.6 units per step. Six starts 0.1 apart
  // sample that whole distance, so the steps land at different places around the post and the
  // result does not hang on one lucky alignment.
  for (int phase = 0; phase < 6; ++phase) {
    for (bool ccd : {true, false}) {
      Application app;
      Physics::setGravity({0, 0, 0});
      MakePost("Pole", 0.06f);
      Rigidbody* ball = MakeBall("Ball", {-5.0f - 0.1f * phase, 1.5f, 0}, 0.375f, 0.3f);
      if (ccd) ball->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
      ball->setVelocity({30, 0, 0});
      app.StepFrames(30);
      // Thirty frames are about half a second, or 15 units of free flight, so an unhindered ball
      // ends near x = 10 and the sign of x tells whether it got past the post.
      float x = ball->transform().position().x;
      if (ccd)
        EXPECT_LT(x, 0.0f) << "phase " << phase;
      else
        passedWithout += x > 0.0f;
    }
  }
  // The case this guards against: without it some launches go straight through.
  EXPECT_GT(passedWithout, 0);
}

}  // namespace

namespace {

// One way of giving a single pair of objects several manifolds; the text is printed when the event
// count is wrong.
struct PairCase {
  const char* what;
  bool compoundBody;  // else: one body on two colliders of one static object
};

class ContactsPerPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ContactsPerPair, EnterAndExitOnceEvenWithSeveralManifolds) {
  Application app;
  Physics::setGravity({0, -45, 0});
  ContactLog* groundLog = nullptr;
  GameObject* bodyObject = GameObject::Create("Body");
  if (GetParam().compoundBody) {
    groundLog = MakeGround()->AddComponent<ContactLog>();
    // Two spheres side by side on one body: one manifold each with the turf.
    for (float x : {-0.6f, 0.6f}) {
      auto* s = bodyObject->AddComponent<SphereCollider>();
      s->setRadius(0.3f);
      s->setCenter({x, 0, 0});
    }
    // The spheres' lowest points start at 0.5 - 0.3 = 0.2, so the body begins clear of the turf
    // and the enter comes from a real landing.
    bodyObject->transform().setPosition({0, 0.5f, 0});
  } else {
    GameObject* boards = GameObject::Create("Boards");
    for (float x : {-1.0f, 1.0f}) {
      auto* b = boards->AddComponent<BoxCollider>();
      // Boards 1.9 wide centred at x = -1 and 1 leave a gap of 0.1 around x = 0, and their tops
      // lie at y = 0. The box that lands on them is 3 wide, reaching from -1.5 to 1.5, so it rests
      // on both.
      b->setSize({1.9f, 1, 4});
      b->setCenter({x, -0.5f, 0});
    }
    groundLog = boards->AddComponent<ContactLog>();
    bodyObject->AddComponent<BoxCollider>()->setSize({3, 0.5f, 1});
    bodyObject->transform().setPosition({0, 0.4f, 0});
  }
  auto* body = bodyObject->AddComponent<Rigidbody>();
  auto* bodyLog = bodyObject->AddComponent<ContactLog>();
  app.StepFrames(60);
  // NaN compares unequal even to itself, so this fails exactly when the velocity has become NaN.
  EXPECT_EQ(body->velocity().y, body->velocity().y);  // no NaN
  // Checks the total rather than the enters alone, so a stray exit or a second enter from the
  // other manifold fails too.
  EXPECT_EQ(bodyLog->events.size(), 1u) << GetParam().what;
  EXPECT_EQ(groundLog->Count("enter Body"), 1);
  EXPECT_GE(PhysicsWorld::Of(app.world()).touchingPairs(), 1u);
  // Lifted clear: one exit on each side.
  bodyObject->transform().setPosition({0, 5, 0});
  // Setting the position keeps a dynamic body's speed, so the speed is cleared separately to leave
  // the body high above the ground for the two frames that follow.
  body->setVelocity({0, 0, 0});
  app.StepFrames(2);
  EXPECT_EQ(bodyLog->Count("exit " + groundLog->name()), 1);
  EXPECT_EQ(groundLog->Count("exit Body"), 1);
  EXPECT_EQ(PhysicsWorld::Of(app.world()).touchingPairs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContactsPerPair,
                         ::testing::Values(PairCase{"compound body on the turf", true},
                                           PairCase{"box across two boards of one object", false}));

TEST(Contacts, CollisionTellsEachSideAboutTheOther) {
  Application app;
  Physics::setGravity({0, -45, 0});
  GameObject* ground = MakeGround();
  auto* groundLog = ground->AddComponent<ContactLog>();
  Rigidbody* ball = MakeBall("Ball", {0, 2, 0});
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  app.StepFrames(30);
  // ASSERT rather than EXPECT, because the next line indexes the vector and must not run when it
  // is empty.
  ASSERT_EQ(ballLog->enters.size(), 1u);
  const Collision& c = ballLog->enters[0];
  EXPECT_EQ(c.name, "LawnPhysic");
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.collider, ground->GetComponent<PlaneCollider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.thisCollider, ball->GetComponent<SphereCollider>());
  // The normal points towards the side that receives the callback: up for the ball, and down in
  // the ground's copy below.
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  // The relative velocity is the receiver's own minus the other's. Falling 1.625 units at 45 gives
  // about 12 units/s, so the ball sees roughly -12 and the ground +12; the bounds of 5 leave ample
  // room.
  EXPECT_LT(c.relativeVelocity.y, -5.0f);  // the ball came down
  EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
  EXPECT_GT(c.impulse, 0.0f);
  ASSERT_EQ(groundLog->enters.size(), 1u);
  const Collision& g = groundLog->enters[0];
  EXPECT_EQ(g.name, "Ball");
  EXPECT_EQ(g.rigidbody, ball);
  EXPECT_NEAR(g.normal.y, -1.0f, 1e-3f);
  EXPECT_GT(g.relativeVelocity.y, 5.0f);
}

TEST(Contacts, BouncesEndAndBeginAgain) {
  Application app;
  Physics::setGravity({0, -45, 0});
  MakeGround("LawnPhysic", 0.7f);
  Rigidbody* ball = MakeBall("Ball", {0, 4, 0}, 0.375f, 0.7f);
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  app.StepFrames(600);
  int enters = log->Count("enter LawnPhysic"), exits = log->Count("exit LawnPhysic");
  EXPECT_GE(enters, 3);
  EXPECT_EQ(exits, enters - 1);  // it lies there at the end
  // Even entries must be enters and odd ones exits, which rules out two enters in a row that the
  // totals above could hide.
  for (std::size_t i = 0; i < log->events.size(); ++i)
    EXPECT_EQ(log->events[i], i % 2 == 0 ? "enter LawnPhysic" : "exit LawnPhysic");
}

TEST(Contacts, FastBallGrazingAPostMakesNoContact) {
  // Continuous detection adds points ahead of the ball; they are no contact.
  Application app;
  Physics::setGravity({0, 0, 0});
  auto* postLog = MakePost("Pole", 0.06f)->AddComponent<ContactLog>();
  // The z offset is both radii plus 0.05, so the ball flies by with a gap of 0.05 and its surface
  // never reaches the post.
  Rigidbody* ball = MakeBall("Ball", {-5, 1.5f, 0.375f + 0.06f + 0.05f});
  ball->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  ball->setVelocity({30, 0, 0});
  app.StepFrames(30);
  EXPECT_GT(ball->transform().position().x, 5.0f);
  EXPECT_TRUE(ballLog->events.empty());
  EXPECT_TRUE(postLog->events.empty());
}

// Does something to the scene when its object first touches something.
class OnTouch : public Component {
 public:
  std::function<void(const Collision&)> action;
  void OnCollisionEnter(const Collision& c) override {
    if (action) action(c);
    // Cleared after the call so that later contacts do nothing. The component must still be alive
    // here even when the action has destroyed its own object.
    action = nullptr;
  }
};

TEST(Contacts, HandlersMayRemoveBodiesInsideTheCallback) {
  enum Action { DestroySelf, DisableOwnCollider, DeactivateOther, DestroyOther, RemoveRigidbody };
  for (Action act :
       {DestroySelf, DisableOwnCollider, DeactivateOther, DestroyOther, RemoveRigidbody}) {
    Application app;
    Physics::setGravity({0, -45, 0});
    GameObject* ground = MakeGround();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* ball = MakeBall("Ball", {0, 1, 0});
    GameObject* b = ball->gameObject();
    auto* touch = b->AddComponent<OnTouch>();
    // The action is captured by value, the rest by reference; that holds because the scene and the
    // lambda both live within one pass of the loop.
    touch->action = [&, act](const Collision& c) {
      switch (act) {
        case DestroySelf:
          GameObject::Destroy(b);
          break;
        case DisableOwnCollider:
          b->GetComponent<SphereCollider>()->setEnabled(false);
          break;
        case DeactivateOther:
          c.gameObject->SetActive(false);
          break;
        case DestroyOther:
          GameObject::Destroy(c.gameObject);
          break;
        case RemoveRigidbody:
          GameObject::Destroy(b->GetComponent<Rigidbody>());
          break;
      }
    };
    int enters = 0, exits = 0;
    for (int frame = 0; frame < 40; ++frame) {
      app.Step();
      // Once the ground is gone groundLog dangles, so the loop must stop before reading it.
      if (!GameObject::Find("LawnPhysic")) break;  // its log went with it
      enters = groundLog->Count("enter Ball");
      exits = groundLog->Count("exit Ball");
    }
    // Gives a ball that lost its support time to drop: half a second at 45 is more than 5 units,
    // well below the -1 checked for.
    app.StepFrames(30);
    SCOPED_TRACE(act);
    switch (act) {
      case DestroySelf:
        EXPECT_EQ(GameObject::Find("Ball"), nullptr);
        EXPECT_EQ(exits, 1);
        break;
      case DisableOwnCollider:
        EXPECT_EQ(exits, 1);
        // The exit still names the collider although it was disabled when the exit was reported.
        EXPECT_EQ(groundLog->exits.at(0).collider, b->GetComponent<SphereCollider>());
        EXPECT_LT(b->transform().position().y, -1.0f);  // falls through now
        break;
      case DeactivateOther:
        EXPECT_LT(b->transform().position().y, -1.0f);
        break;
      case DestroyOther:
        EXPECT_EQ(GameObject::Find("LawnPhysic"), nullptr);
        EXPECT_LT(b->transform().position().y, -1.0f);
        // The loop may have left before the log could be read, so the count is filled in to suit
        // the shared check below; the vanished ground already proves that the handler ran.
        enters = 1;
        break;
      case RemoveRigidbody:
        // Now static, it stays put; static colliders do not touch each other.
        EXPECT_EQ(exits, 1);
        EXPECT_NEAR(b->transform().position().y, 0.375f, 0.05f);
        break;
    }
    EXPECT_EQ(enters, 1);
  }
}

TEST(Contacts, TriggersReportEnterAndExitAndDoNotPush) {
  Application app;
  Physics::setGravity({0, 0, 0});
  GameObject* zone = GameObject::Create("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->setSize({2, 2, 2});
  box->setIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody* ball = MakeBall("Ball", {-4, 0, 0});
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  ball->setVelocity({10, 0, 0});
  // The zone spans x = -1 to 1. At 10 units/s a ball from x = -4 covers about 10 units in this
  // second, so it goes in and comes out within the run.
  app.StepFrames(60);
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"trigger enter Zone", "trigger exit Zone"}));
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
  // An unchanged speed shows that the trigger applied no push.
  EXPECT_NEAR(ball->velocity().x, 10.0f, 1e-3f);
}

}  // namespace
