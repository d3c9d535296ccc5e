/*
 * Steps an Application frame by frame and checks the match camera: how it adapts to the screen's
 * shape, follows the ball, stops at a marker in view and glides to a goal camera. Screen size and
 * object positions are set first, then a step lets the components react, then the camera's
 * transform is read. The remaining tests cover the service that keeps the horizontal view constant
 * and a flag that sways while the game is paused.
 */
#include <gtest/gtest.h>

#include "match/CameraMove.h"
#include "match/GameEngineCamera.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/util/MathUtil.h"

namespace {
// `app` is a member, so it exists before the constructor body creates the first object; the plain
// pointers are filled in there and not deleted by the fixture.
struct CameraFixture : ::testing::Test {
  CameraFixture() {
    Screen::Set(1280, 720, 96, false);
    GameObject* go = GameObject::Create("Main Camera");
    go->transform().setPosition({0, 30, -100});
    go->transform().LookAt({0, 0, 2});
    cam = go->AddComponent<Camera>();
    move = go->AddComponent<CameraMove>();
    ball = GameObject::Create("Ball");
    app.Step();
  }
  GameObject* Marker(const char* name, glm::vec3 pos) {
    GameObject* m = GameObject::Create(name);
    m->transform().setPosition(pos);
    auto* r = m->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(MeshFactory::Box({0.5f, 0.05f, 0.5f}));
    return m;
  }
  Application app;
  Camera* cam;
  CameraMove* move;
  GameObject* ball;
};
}  // namespace

TEST_F(CameraFixture, NarrowScreensWidenTheViewAndRaiseTheCamera) {
  struct Case {
    int w, h;
    float fov, extraHeight;
  };
  // The narrower the screen, the larger the correction: 1024x768 (1.33) gets 1.5 more in both
  // values, 1440x960 (1.5) gets 1.0, and 1280x720 (1.78) none.
  for (Case c : {Case{1024, 768, 11.5f, 1.5f}, Case{1440, 960, 11.0f, 1.0f}, Case{1280, 720, 10.0f, 0.0f}}) {
    Screen::Set(c.w, c.h, 96, false);
    // The new size takes effect in the next frame, so the step must come before the view is read
    // and before Follow sets the height.
    app.Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov) << c.w << "x" << c.h;
    move->Follow(ball, 0, 30, -100);
    EXPECT_FLOAT_EQ(move->camY, 30 + c.extraHeight);
  }
}

TEST_F(CameraFixture, DeadZoneLeavesTheCameraStill) {
  move->Follow(ball, 0, 30, -100);
  glm::vec3 start = cam->transform().position();
  ball->transform().setPosition({0.2f, 0, 0.1f});  // squared offset below 0.05
  app.Step();
  EXPECT_EQ(cam->transform().position(), start);
  ball->transform().setPosition({10, 0, 0});
  app.Step();
  // The camera heads for 0.9 of the ball's x and covers 0.035 of the way in a frame: 0.9 * 10 *
  // 0.035 = 0.315 from x = 0.
  EXPECT_NEAR(cam->transform().position().x, 0.9f * 10 * 0.035f, 1e-4);
}

TEST_F(CameraFixture, RightMarkerStopsOnlyMovesToTheRight) {
  Marker("maxRight", {1, 0, 0});  // in view from the start
  move->maxRight = GameObject::Find("maxRight");
  move->Follow(ball, 0, 35, -90);
  // The ball pulls the camera to the right while Follow asks for a greater height and a nearer z,
  // so one step shows x held and the other two axes free.
  ball->transform().setPosition({20, 0, 10});
  glm::vec3 before = cam->transform().position();
  app.Step();
  glm::vec3 after = cam->transform().position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_GT(after.y, before.y);
  EXPECT_GT(after.z, before.z);
  // The marker has not moved; a ball on the left must still pull the camera away from it.
  ball->transform().setPosition({-20, 0, 0});
  app.Step();
  EXPECT_LT(cam->transform().position().x, after.x);
}

TEST_F(CameraFixture, GoalGlideArrivesAndStaysUntilReset) {
  GameObject* goalCam = GameObject::Create("CameraGoal2");
  goalCam->transform().setPosition({30, 8, -20});
  goalCam->transform().LookAt({45, 0, 0});
  move->TransformTo(&goalCam->transform());
  app.StepFrames(2100);  // the timer passes 20 after 2000 frames
  EXPECT_NEAR(glm::distance(cam->transform().position(), goalCam->transform().position()), 0.0f, 1e-3);
  // Another second's worth of frames shows that the camera stays at the goal and does not go back
  // to the ball.
  app.StepFrames(60);
  EXPECT_NEAR(glm::distance(cam->transform().position(), goalCam->transform().position()), 0.0f, 1e-3);
  // Reset returns to basePos, so it has to be set beforehand.
  move->basePos = {0, 30, -100};
  move->Reset();
  EXPECT_EQ(cam->transform().position(), glm::vec3(0, 30, -100));
  EXPECT_EQ(move->transformTo, nullptr);
}

TEST(GameEngineCamera, KeepsTheDesignHorizontalView) {
  Application app;
  auto* service = GameEngineCamera::Instance();
  ASSERT_NE(service, nullptr);
  // At the design's own aspect ratio the vertical view is the design's.
  EXPECT_NEAR(service->VerticalFieldOfViewFor(1136, 640), 60.0f, 1e-3);
  // 1024x768 is narrower than the design's 1136x640, so the same horizontal view needs a larger
  // vertical angle.
  EXPECT_GT(service->VerticalFieldOfViewFor(1024, 768), 60.0f);
  LogCapture cap;
  Screen::Set(2048, 1536, 96, false);
  // Called directly, without stepping the application, so the captured lines come from this call.
  service->UpdateCameraFOV_VerticalMinus();
  EXPECT_TRUE(cap.Contains("GameEngineCamera: Screen resolution change. Recomputing aspect ratio ("));
  EXPECT_TRUE(cap.Contains("GameEngineCamera: Orientation LandscapeLeft w/h: 2048/1536"));
}

#include "match/FlagWave.h"

TEST(FlagWave, SwaysAboutItsOwnAnglesWhilePaused) {
  Application app;
  GameObject* flag = GameObject::Create("Flag");
  flag->transform().setLocalEulerAngles({0, 90, 10});
  flag->AddComponent<FlagWave>()->startAngle = 0.0f;
  // With a time scale of 0 scaled time stands still, so the flag can only sway if it runs on
  // unscaled time.
  Time::setTimeScale(0.0f);
  // Start far outside the possible angles so that the first frame replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    app.Step();
    float z = flag->transform().localEulerAngles().z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
    // The sway is about z alone; the flag's own turn of 90 degrees must survive each frame.
    EXPECT_NEAR(flag->transform().localEulerAngles().y, 90.0f, 1e-2);
  }
  // Between 10 + 0 and 10 + 2 degrees, both reached within two seconds.
  EXPECT_NEAR(lo, 10.0f, 0.05f);
  EXPECT_NEAR(hi, 12.0f, 0.05f);
}
