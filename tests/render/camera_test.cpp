/*
 * Checks that the camera's projection to pixels and its rays from pixels are inverse to each
 * other, and which boxes count as visible. Each test creates an Application and sets the screen
 * size before it makes the camera, as the expected pixels follow from that size.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/util/MathUtil.h"

namespace {
// The object's name makes this camera the one that Camera::main() returns. The position is set
// before LookAt, which turns the object from where it stands.
Camera* MakeCamera(glm::vec3 pos, glm::vec3 lookAt) {
  GameObject* go = GameObject::Create("Main Camera");
  go->transform().setPosition(pos);
  go->transform().LookAt(lookAt);
  return go->AddComponent<Camera>();
}
}  // namespace

TEST(Camera, ProjectionAndRayAgree) {
  Application app;
  Screen::Set(1280, 720, 96, false);
  Camera* cam = MakeCamera({0, 20, -30}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), cam);
  glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 640, 0.5);
  EXPECT_NEAR(centre.y, 360, 0.5);
  // +x is to the right on screen, +y is up.
  EXPECT_GT(cam->WorldToScreenPoint({5, 0, 0}).x, 640);
  EXPECT_LT(cam->WorldToScreenPoint({0, 5, 0}).y, 360);
  for (glm::vec2 px : {glm::vec2(100, 600), glm::vec2(1200, 80), glm::vec2(640, 360)}) {
    // The turf is y = 0, so t solves origin.y + t * direction.y = 0: from height 20 with
    // direction.y at -0.5, t is 40.
    Ray r = cam->ScreenPointToRay(px);
    // Where the ray meets the turf projects back onto the same pixel.
    float t = -r.origin.y / r.direction.y;
    glm::vec3 back = cam->WorldToScreenPoint(r.GetPoint(t));
    EXPECT_NEAR(back.x, px.x, 0.05);
    EXPECT_NEAR(back.y, px.y, 0.05);
  }
}

TEST(Camera, ViewVolumeTest) {
  Application app;
  Screen::Set(1280, 720, 96, false);
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  auto box = [](glm::vec3 c) {
    Bounds b;
    b.Encapsulate(c - glm::vec3(0.5f));
    b.Encapsulate(c + glm::vec3(0.5f));
    return b;
  };
  EXPECT_TRUE(cam->IsVisible(box({0, 0, 10})));
  EXPECT_FALSE(cam->IsVisible(box({0, 0, -10}))) << "behind";
  EXPECT_FALSE(cam->IsVisible(box({100, 0, 10}))) << "far to the side";
  EXPECT_FALSE(cam->IsVisible(box({0, 0, 5000}))) << "beyond the far plane";
  // At distance 10, 30 degrees to one side reach 10 * tan 30 = 5.8, so a centre at 5 is inside.
  EXPECT_TRUE(cam->IsVisible(box({5.0f, 0, 10}))) << "inside a 60 degree wide view";
}
