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
