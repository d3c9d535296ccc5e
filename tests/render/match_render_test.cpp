// The match scene drawn offscreen: the ball is where the camera's projection puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ConfirmDialogs.h"
#include "GameTestFixture.h"
#include "match/Ball.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "scenes/GameScene.h"

namespace {
class MatchRender : public GameTestFixture {
 protected:
  MatchRender() : GameTestFixture("bq_match_render") {}
};
}  // namespace

TEST_F(MatchRender, BallPixelMatchesItsProjection) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.width = 640;
  o.height = 360;
  o.visible = false;
  std::string why;
  auto r = GlRenderer::Create(o, &why);
  ASSERT_TRUE(r) << why;
  GlRenderer* gl = r.get();
  {
    Backends b;
    b.renderer = std::move(r);
    StartApp(std::move(b));
    GameScene::Build(app->world());
    ConfirmDialogs::Add();  // the skill game's greeting would cover the ball
    app->StepFrames(90);
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    // Lift the ball a little so no figure stands in front of it.
    ball->GetComponent<Ball>()->reset(3.0f, 1.5f, -4.0f);
    app->Step();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    glm::vec3 s = cam->WorldToScreenPoint(ball->transform().position());
    ASSERT_GT(s.z, 0.0f);
    int w = 0, h = 0;
    auto px = gl->ReadPixels(&w, &h);
    ASSERT_TRUE(s.x >= 0 && s.x < w && s.y >= 0 && s.y < h) << s.x << "," << s.y;
    // The ball is mostly white with black patches: look for white near the centre.
    int white = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        glm::u8vec4 p = px[(static_cast<int>(s.y) + dy) * w + static_cast<int>(s.x) + dx];
        if (p.r > 170 && p.g > 170 && p.b > 160) ++white;
      }
    EXPECT_GT(white, 3);
    // Not blank and not one colour: the frame has grass and more.
    glm::u8vec4 first = px[0];
    int differing = 0;
    for (const auto& p : px) differing += p != first;
    EXPECT_GT(differing, w * h / 4);
  }
}
