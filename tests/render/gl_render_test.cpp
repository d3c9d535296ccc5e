/*
 * Draws small scenes through the GL renderer and judges them by the pixels read back and by the
 * renderer's triangle and draw counts. Open has to come first: it creates the renderer, hands it
 * to an Application and adds the main camera. A test then builds its objects, app->Step() draws
 * one frame and raw->ReadPixels fetches it. Points of the scene are mostly found in the picture
 * through the camera's own projection. QualitySettings is shared by all tests, so those that
 * change it put the defaults back.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/MathUtil.h"

namespace {
// `visible`: a window, which the offscreen driver also makes without a display.
std::unique_ptr<GlRenderer> MakeRenderer(int w, int h, bool visible = false) {
  // Without a display the offscreen driver runs the same SDL path.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The video driver is chosen before this point, because SDL reads the variable when it starts. A
  // driver already set in the environment is kept.
  GlRenderer::Options o;
  o.width = w;
  o.height = h;
  o.visible = visible;
  std::string why;
  auto r = GlRenderer::Create(o, &why);
  // Records the reason as a failure and still returns null, so that Open can report false and the
  // test's ASSERT_TRUE ends it.
  if (!r) ADD_FAILURE() << why;
  return r;
}

// Each object gets a mesh and a material of its own, so making one unlit or changing its colour
// leaves the others alone.
GameObject* AddMesh(const char* name, Mesh mesh, glm::vec4 color, glm::vec3 pos) {
  GameObject* go = GameObject::Create(name);
  go->transform().setPosition(pos);
  auto* r = go->AddComponent<MeshRenderer>();
  // Must come before the move below, after which `mesh` no longer holds the vertices.
  mesh.RecalculateBounds();
  r->mesh = std::make_shared<Mesh>(std::move(mesh));
  r->material = std::make_shared<Material>();
  r->material->color = color;
  return go;
}

// An application drawing through an offscreen renderer, with its main camera.
class GlRendererTest : public ::testing::Test {
 protected:
  bool Open(int width, int height, bool visible = false) {
    auto renderer = MakeRenderer(width, height, visible);
    if (!renderer) return false;
    // The plain pointer is taken before ownership moves to the Application, which then keeps the
    // renderer alive. The camera object can be created only once that Application exists.
    raw = renderer.get();
    Backends b;
    b.renderer = std::move(renderer);
    app = std::make_unique<Application>(std::move(b));
    camObj = GameObject::Create("Main Camera");
    cam = camObj->AddComponent<Camera>();
    return true;
  }
  // The position comes first, because LookAt works out the direction from where the object stands.
  void Aim(glm::vec3 from, glm::vec3 at) {
    camObj->transform().setPosition(from);
    camObj->transform().LookAt(at);
  }

  // Not owned: valid as long as `app` lives.
  GlRenderer* raw = nullptr;
  std::unique_ptr<Application> app;
  GameObject* camObj = nullptr;
  Camera* cam = nullptr;
};
}  // namespace

TEST_F(GlRendererTest, DrawsTheSceneWhereTheCameraProjectsIt) {
  ASSERT_TRUE(Open(320, 180));
  Aim({0, 12, -25}, {0, 0, 0});
  cam->backgroundColor = {0, 0, 1, 1};
  AddMesh("Lawn", MeshFactory::Plane(90, 50), {0.1f, 0.6f, 0.1f, 1}, {0, 0, 0});
  glm::vec3 ballPos{6, 0.375f, 2};
  AddMesh("Ball", MeshFactory::Sphere(1.2f), {1, 0.1f, 0.1f, 1}, ballPos);
  app->Step();
  int w = 0, h = 0;
  // The pixels form one flat array with row 0 at the top, so (x, y) is at y * w + x: the sky
  // sample (160, 5) is entry 5 * 320 + 160 = 1760.
  auto px = raw->ReadPixels(&w, &h);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 180);
  // Not blank, not uniform: sky at the top, turf at the bottom.
  glm::u8vec4 top = px[5 * w + 160], bottom = px[(h - 5) * w + 160];
  EXPECT_GT(top.b, 200);
  EXPECT_GT(bottom.g, bottom.r);
  EXPECT_GT(bottom.g, bottom.b);
  glm::vec3 s = cam->WorldToScreenPoint(ballPos);
  // Screen points count y from the top as the picture does, so they index it without flipping. The
  // cast picks the pixel that the point falls in.
  glm::u8vec4 ball = px[static_cast<int>(s.y) * w + static_cast<int>(s.x)];
  EXPECT_GT(ball.r, 150) << "the ball's pixel lies where the projection puts it";
  EXPECT_LT(ball.g, 100);
  EXPECT_GT(raw->drawCalls(), 1);
}

TEST_F(GlRendererTest, DrawsCanvasImagesAndTexts) {
  ASSERT_TRUE(Open(480, 270));
  cam->backgroundColor = {0, 0, 0, 1};
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Fill();
  GameObject* panel = GameObject::Create("Panel", canvas);
  auto* prt = panel->AddComponent<RectTransform>();
  prt->sizeDelta = {1200, 400};
  panel->AddComponent<Image>()->color = {0.1f, 0.2f, 0.8f, 1};
  GameObject* label = GameObject::Create("Label", panel);
  label->AddComponent<RectTransform>()->Fill();
  auto* text = label->AddComponent<Text>();
  text->text = "KICK OFF 2:1";
  text->fontSize = 120;
  app->Step();
  // Saves the frame to the path in the variable, for looking at by eye. The checks do not depend
  // on it.
  if (const char* out = std::getenv("BRASQUELL_TEST_SCREENSHOT")) raw->SaveScreenshot(out);
  int w = 0, h = 0;
  auto px = raw->ReadPixels(&w, &h);
  int blue = 0, white = 0;
  // The sampled area has 280 * 70 = 19600 pixels, so the limits below are loose and do not hang on
  // the exact shape of the letters.
  for (int y = 100; y < 170; ++y)
    for (int x = 100; x < 380; ++x) {
      glm::u8vec4 p = px[y * w + x];
      // The panel's colour is about (26, 51, 204) in bytes. A pixel cannot count as both, since
      // blue needs r below 80 and white needs it above 200.
      if (p.b > 150 && p.r < 80) ++blue;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_GT(blue, 1000) << "the panel is drawn";
  EXPECT_GT(white, 200) << "the text is drawn on it";
  EXPECT_EQ(px[5 * w + 5].b, 0) << "outside the panel the camera's black stays";
}

// What a window shows is the finished picture, pixel for pixel: not flipped,
// its colours in their channels, the UI on top.
TEST_F(GlRendererTest, TheWindowShowsTheFinishedPictureExactly) {
  // Read back only from the offscreen driver's single-buffered surface: a real
  // window's back buffer is undefined once swapped.
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "needs the offscreen video driver";
  ASSERT_TRUE(Open(160, 90, true));
  cam->backgroundColor = {0.1f, 0.5f, 0.2f, 1};
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Fill();
  // A red block over the top left quarter.
  GameObject* block = GameObject::Create("Block", canvas);
  auto* rt = block->AddComponent<RectTransform>();
  // Anchors are fractions of the parent with y pointing up, so this spans the left half and the
  // upper half. With a sizeDelta of 0 the block is exactly that area, 80 by 45 pixels.
  rt->anchorMin = {0, 0.5f};
  rt->anchorMax = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  block->AddComponent<Image>()->color = {1, 0, 0, 1};
  app->Step();
  int w = 0, h = 0;
  const std::vector<glm::u8vec4> picture = raw->ReadPixels(&w, &h);
  ASSERT_EQ(w * h, 160 * 90);
  std::vector<glm::u8vec4> shown(picture.size());
  // Framebuffer 0 is the window's own surface, so this reads what was shown, not the picture that
  // ReadPixels returned.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows must follow each other without padding, as the index below assumes. Setting it here makes
  // the read independent of the current GL state.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // GL returns the bottom row first, so the picture's row 0 is compared with row 89 of what
      // was read.
      glm::u8vec4 s = shown[static_cast<std::size_t>(h - 1 - y) * w + x];  // rows from the bottom
      glm::u8vec4 p = picture[static_cast<std::size_t>(y) * w + x];
      // Alpha is left out, as it is no part of the visible colour.
      if (s.r != p.r || s.g != p.g || s.b != p.b) ++differ;
    }
  EXPECT_EQ(differ, 0);
  // Two blank or equally flipped pictures would also agree, so the content itself is checked at
  // two corners.
  glm::u8vec4 corner = picture[5 * w + 5];
  EXPECT_GT(corner.r, 200) << "the red block is at the top left";
  EXPECT_LT(corner.g, 50);
  EXPECT_LT(picture[(h - 5) * w + 5].r, 100) << "the camera's green is at the bottom left";
}

TEST_F(GlRendererTest, SkipsOnlyTheFarSidesOfClosedMeshes) {
  ASSERT_TRUE(Open(160, 90));
  Aim({0, 0, -10}, {0, 0, 0});
  cam->backgroundColor = {0, 0, 1, 1};
  // Outside a box its near faces show; inside another, every face is a far side.
  GameObject* small = AddMesh("Small", MeshFactory::Box({2, 2, 2}), {1, 0, 0, 1}, {0, 0, 0});
  // The room reaches from z = -12 to -8 with the camera in its middle. Its walls are nearer than
  // the small box's face at z = -1, so they would cover that face if far sides were drawn.
  GameObject* room = AddMesh("Room", MeshFactory::Box({4, 4, 4}), {0, 1, 0, 1}, {0, 0, -10});
  // Unlit materials show their plain colour, so the limits below do not depend on any light.
  room->GetComponent<MeshRenderer>()->material->unlit = true;
  small->GetComponent<MeshRenderer>()->material->unlit = true;
  app->Step();
  int w = 0, h = 0;
  auto px = raw->ReadPixels(&w, &h);
  glm::u8vec4 centre = px[(h / 2) * w + w / 2];
  EXPECT_GT(centre.r, 200) << "the small box's near face is drawn";
  EXPECT_LT(centre.g, 50) << "the room around the camera is not";
  glm::u8vec4 corner = px[2 * w + 2];
  EXPECT_GT(corner.b, 200) << "the background shows past the room's far sides";
}

TEST_F(GlRendererTest, CastShadowsFollowTheShadowDetailAndDarkenOnce) {
  ASSERT_TRUE(Open(200, 120));
  Aim({2, 12, -8}, {2, 0, 0});
  GameObject* sun = GameObject::Create("Light");
  // The light falls at 45 degrees, one unit down for each unit along +x. That is why a block at
  // height 2 has its shadow centred on x = 2.
  sun->transform().setRotation(Quat::LookRotation(glm::normalize(glm::vec3(1, -1, 0))));
  sun->AddComponent<Light>();
  AddMesh("Turf", MeshFactory::Plane(40, 40), {0.2f, 0.8f, 0.2f, 1}, {0, 0, 0})
      ->GetComponent<MeshRenderer>()
      ->material->unlit = true;
  // A block 2 above the turf: the light throws its shadow 2 along +x.
  auto caster = [](const char* name) {
    GameObject* go = AddMesh(name, MeshFactory::Box({1, 1, 1}), {1, 1, 1, 1}, {0, 2, 0});
    go->GetComponent<MeshRenderer>()->castShadows = true;
    return go;
  };
  caster("Block");
  // This is the point the camera aims at. The line of sight stays at x = 2, past the block's side
  // at 0.5, so the block itself does not hide the shadow.
  glm::vec3 s = cam->WorldToScreenPoint({2, 0, 0});
  // Draws a new frame on each call, so that the setting or object changed just before is in the
  // pixel returned.
  auto turfAtShadow = [&] {
    app->Step();
    int w = 0, h = 0;
    auto px = raw->ReadPixels(&w, &h);
    return px[static_cast<int>(s.y) * w + static_cast<int>(s.x)];
  };
  // A reference to the shared settings: the assignments below take effect at once for the renderer
  // and would outlast this test, hence the reset at its end.
  QualitySettings& q = QualitySettings::current();
  // The comparison value: at this level the block casts no shadow of its own shape at this spot.
  q.shadows = QualitySettings::Shadows::Blob;
  glm::u8vec4 lit = turfAtShadow();
  q.shadows = QualitySettings::Shadows::Figures;
  glm::u8vec4 shaded = turfAtShadow();
  EXPECT_GT(lit.g, 150);
  EXPECT_LT(shaded.g, lit.g - 30) << "the block's shadow lies on the turf";
  // A second block in the same place casts the same shadow. Blending both would darken the turf a
  // second time, by far more than the 2 steps allowed.
  caster("Twin");
  glm::u8vec4 twice = turfAtShadow();
  EXPECT_NEAR(twice.g, shaded.g, 2) << "overlapping shadows darken once";
  q = QualitySettings{};
}

TEST_F(GlRendererTest, EffectsShowOverTheOpaqueTurfPicture) {
  ASSERT_TRUE(Open(200, 120));
  Aim({0, 10, -10}, {0, 0, 0});
  GameObject* turf = GameObject::Create("Field");
  // A quarter turn about x lays the upright sprite flat on the ground.
  turf->transform().setRotation(Quat::Euler(90, 0, 0));
  auto* picture = turf->AddComponent<SpriteRenderer>();
  picture->texture = std::make_shared<Texture>(8, 8, glm::u8vec4(40, 200, 40, 255));
  picture->size = {40, 40};
  // The negative order puts the turf picture before the effects, which have to appear on top of
  // it.
  picture->sortingOrder = -10;
  GameObject* puff = GameObject::Create("Puff");
  puff->transform().setPosition({0, 1, 0});
  auto* ps = puff->AddComponent<ParticleSystem>();
  // Without speed and gravity the particle stays at (0, 1, 0), where the pixel is sampled. The
  // long life and equal start and end colours keep the frame's time step from changing it.
  ps->startSpeedMin = ps->startSpeedMax = 0.0f;
  ps->gravity = 0.0f;
  ps->startSize = 3.0f;
  ps->startLifetime = 100.0f;
  ps->startColor = ps->endColor = {1, 0, 0, 1};
  // Both scales are fixed at 1, so the single particle does not depend on the quality level in
  // force.
  ps->qualityScale = 1.0f;
  QualitySettings::current().particleScale = 1.0f;
  ps->Emit(1);
  app->Step();
  int w = 0, h = 0;
  auto px = raw->ReadPixels(&w, &h);
  glm::vec3 s = cam->WorldToScreenPoint({0, 1, 0});
  glm::u8vec4 p = px[static_cast<int>(s.y) * w + static_cast<int>(s.x)];
  EXPECT_GT(p.r, 200) << "the particle is drawn over the turf";
  EXPECT_LT(p.g, 100);
  glm::u8vec4 corner = px[(h - 3) * w + 3];
  EXPECT_GT(corner.g, 150) << "the turf picture fills the rest";
  QualitySettings::current() = QualitySettings{};
}

TEST_F(GlRendererTest, WhatLiesBeneathTheTurfShowsOnlyBeyondIt) {
  ASSERT_TRUE(Open(240, 160));
  Aim({0, 14, -22}, {0, 0, 0});
  cam->backgroundColor = {0, 0, 0, 1};
  GameObject* turf = GameObject::Create("Field");
  turf->transform().setRotation(Quat::Euler(90, 0, 0));
  auto* picture = turf->AddComponent<SpriteRenderer>();
  picture->texture = std::make_shared<Texture>(8, 8, glm::u8vec4(40, 200, 40, 255));
  // The edges lie 12 from the middle, so the samples at 11.5 and 12.5 are half a unit to either
  // side of them.
  picture->size = {24, 24};
  picture->sortingOrder = -10;
  // An apron just under the picture and wider, as the stadiums have.
  AddMesh("Apron", MeshFactory::Box({80, 0.1f, 80}), {0.2f, 0.2f, 1, 1}, {0, -0.06f, 0});
  // The apron is 0.1 thick and centred at -0.06, so its top is at -0.01. That is close enough
  // under the turf for a depth test of poor precision to let it show through.
  app->Step();
  int w = 0, h = 0;
  auto px = raw->ReadPixels(&w, &h);
  struct Case {
    glm::vec3 at;
    bool turf;
  };
  // Just inside and just outside each edge, and the middle.
  for (const Case& c :
       {Case{{0, 0, 0}, true}, Case{{11.5f, 0, 0}, true}, Case{{-11.5f, 0, 0}, true},
        Case{{0, 0, 11.5f}, true}, Case{{0, 0, -11.5f}, true}, Case{{12.5f, 0, 0}, false},
        Case{{-12.5f, 0, 0}, false}, Case{{0, 0, 12.5f}, false}, Case{{0, 0, -12.5f}, false}}) {
    glm::vec3 s = cam->WorldToScreenPoint(c.at);
    // Has to hold before the pixel is read: a point outside the picture would index past the array
    // or into another row.
    ASSERT_TRUE(s.x >= 0 && s.x < w && s.y >= 0 && s.y < h) << c.at.x << ", " << c.at.z;
    glm::u8vec4 p = px[static_cast<int>(s.y) * w + static_cast<int>(s.x)];
    if (c.turf)
      EXPECT_GT(p.g, p.b) << "turf at " << c.at.x << ", " << c.at.z;
    else
      EXPECT_GT(p.b, p.g) << "apron at " << c.at.x << ", " << c.at.z;
  }
}

TEST_F(GlRendererTest, EdgeSmoothingSoftensObjectsOnlyAndKeepsTheUiSharp) {
  ASSERT_TRUE(Open(240, 160));
  Aim({0, 0, -10}, {0, 0, 0});
  cam->backgroundColor = {0, 0, 0, 1};
  // A white block turned 30 degrees: without smoothing its edges are stairs
  // of pure white and black. A big plane behind it is scenery.
  GameObject* block = AddMesh("Block", MeshFactory::Box({2, 2, 2}), {1, 1, 1, 1}, {0, 0, 0});
  block->transform().setRotation(Quat::Euler(0, 0, 30));
  block->GetComponent<MeshRenderer>()->material->unlit = true;
  GameObject* wall =
      AddMesh("Wall", MeshFactory::Box({60, 60, 1}), {0.1f, 0.1f, 0.5f, 1}, {0, 0, 20});
  wall->GetComponent<MeshRenderer>()->material->unlit = true;
  wall->transform().setRotation(Quat::Euler(0, 0, 10));
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Fill();
  GameObject* badge = GameObject::Create("Badge", canvas);
  auto* brt = badge->AddComponent<RectTransform>();
  // The badge covers 0.15 * 240 = 36 by 0.2 * 160 = 32 pixels, well clear of the square around the
  // centre in which changes are expected.
  brt->anchorMin = {0, 0};
  brt->anchorMax = {0.15f, 0.2f};  // the bottom-left corner, away from the block
  brt->sizeDelta = {0, 0};
  badge->AddComponent<Image>()->color = {1, 0, 0, 1};
  // The pixels are returned by value, so `sharp` keeps the first frame while later ones are drawn.
  auto frame = [&](int samples) {
    raw->SetMultisampling(samples);
    app->Step();
    int w = 0, h = 0;
    return raw->ReadPixels(&w, &h);
  };
  auto sharp = frame(0);
  auto smooth = frame(4);
  // A request for 4 samples may be met by real multisampling or by a smoothing pass, depending on
  // the device. What follows describes the pass, which leaves multisampling() at 0.
  if (!raw->smoothingPass()) GTEST_SKIP() << "multisampling on this device, not the pass";
  EXPECT_EQ(raw->multisampling(), 0);
  const int w = 240, h = 160;
  glm::vec3 c = cam->WorldToScreenPoint({0, 0, 0});
  int softened = 0, changedFar = 0, between = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::u8vec4 a = sharp[y * w + x], b = smooth[y * w + x];
      // At about 15 pixels per unit the block's corners reach some 22 pixels from the centre, so
      // 40 holds it with room to spare. Beyond that a single changed pixel is a failure.
      bool near = std::abs(x - c.x) < 40 && std::abs(y - c.y) < 40;
      if (!near && a != b) ++changedFar;
      if (near && a != b) ++softened;
      // White has r = 255 and the wall about 26, so a value from 41 to 214 belongs to neither and
      // must be a blend of the two.
      if (near && b.r > 40 && b.r < 215) ++between;
    }
  EXPECT_GT(softened, 20) << "the block's slanted edges are blended";
  EXPECT_GT(between, 20) << "with shades between white and the wall";
  EXPECT_EQ(changedFar, 0) << "the scenery's edges and the UI are left as drawn";
  glm::u8vec4 ui = smooth[(h - 10) * w + 10];
  EXPECT_EQ(ui, glm::u8vec4(255, 0, 0, 255)) << "the UI is drawn over the smoothed picture";
  auto again = frame(0);
  EXPECT_EQ(again, sharp) << "turned off, the frame is exactly as before";
}

TEST_F(GlRendererTest, APictureCutIntoTilesIsDrawnWholeOnlyWhenTheTilesMakeIt) {
  ASSERT_TRUE(Open(200, 120));
  Aim({0, 14, -12}, {0, 0, 0});
  cam->backgroundColor = {0, 0, 1, 1};
  // Four colour bands across, three down: a misplaced tile would show.
  auto picture = std::make_shared<Texture>(4, 3);
  // Each of the twelve cells gets its own colour, from (20, 30) to (200, 230) in red and green.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      picture->SetPixel(x, y,
                        {static_cast<std::uint8_t>(60 * x + 20),
                         static_cast<std::uint8_t>(100 * y + 30), 0, 255});
  // Nearest filtering without mipmaps keeps the cells hard-edged, so a tile samples the same
  // colours as the whole picture does there and does not mix in its neighbours.
  picture->filter = Texture::Filter::Nearest;
  picture->mipmaps = false;
  // Divided by 4 and 3 this gives square cells of 6 by 6, one tile for each texel.
  const float W = 24, H = 18;
  // The whole picture as one sprite: what the tiles must look like.
  auto whole = [&] {
    GameObject* o = GameObject::Create("Field");
    o->transform().setRotation(Quat::Euler(90, 0, 0));
    auto* s = o->AddComponent<SpriteRenderer>();
    s->texture = picture;
    s->size = {W, H};
    return o;
  };
  struct Case {
    const char* name;
    float grow;      // tiles made this much larger, hiding seams
    int missing;     // a tile left out (-1: none)
    float turnLast;  // the last tile turned by degrees
    bool joined;
  };
  auto drawTiles = [&](const Case& c, std::vector<GameObject*>& made) {
    int n = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j, ++n) {
        // The loop still advances n here, so the other tiles keep their numbers and places.
        if (n == c.missing) continue;
        GameObject* t = GameObject::Create("Tile");
        // The tile centres come out at x = -9, -3, 3, 9 and z = -6, 0, 6, so that exact tiles meet
        // without a gap.
        t->transform().setPosition({W / 4 * (i + 0.5f) - W / 2, 0, H / 3 * (j + 0.5f) - H / 2});
        // Tile 11 is the last one, i = 3 and j = 2. Being square and of a single colour, it looks
        // the same and fills the same place after a turn of 90 degrees, so this case can be told
        // apart only by the count of triangles.
        t->transform().setRotation(Quat::Euler(90, n == 11 ? c.turnLast : 0.0f, 0));
        t->transform().setLocalScale(glm::vec3(1.0f + c.grow));
        auto* s = t->AddComponent<SpriteRenderer>();
        s->texture = picture;
        s->size = {W / 4, H / 3};
        // v runs against j: the row with j = 0 takes the strip from 2/3 and j = 2 the one from 0.
        // Matching them the other way round would swap the outer rows.
        s->uvRect = {0.25f * i, (2 - j) / 3.0f, 0.25f, 1.0f / 3.0f};
        made.push_back(t);
      }
  };
  GameObject* reference = whole();
  app->Step();
  int w = 0, h = 0;
  auto expected = raw->ReadPixels(&w, &h);
  reference->SetActive(false);  // at once; a destroyed one would show until the frame ends
  for (const Case& c : {Case{"exact tiles", 0.0f, -1, 0.0f, true},
                        Case{"tiles a shade larger", 0.01f, -1, 0.0f, true},
                        Case{"a tile missing", 0.0f, 5, 0.0f, false},
                        Case{"a tile turned", 0.0f, -1, 90.0f, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> tiles;
    drawTiles(c, tiles);
    app->Step();
    auto px = raw->ReadPixels(&w, &h);
    // One joined picture is a single quad of 2 triangles. Drawn separately, twelve tiles need 24
    // and eleven need 22.
    EXPECT_EQ(raw->triangles() == 2, c.joined);
    // Counts the pixels in which some channel is more than 2 off the reference, so rounding does
    // not matter.
    int off = 0;
    for (std::size_t k = 0; k < px.size(); ++k)
      off += glm::any(
          glm::greaterThan(glm::abs(glm::ivec4(px[k]) - glm::ivec4(expected[k])), glm::ivec4(2)));
    // Of the 24000 pixels, 48 may differ for exact tiles and 600 for grown ones. The other two
    // cases are not meant to equal the reference.
    if (c.missing < 0 && c.turnLast == 0.0f) {
      // Grown tiles make a picture a shade larger: its band edges move a pixel or so.
      EXPECT_LT(off, c.grow > 0 ? w * h / 40 : w * h / 500) << "the tiles look like the picture";
    }
    if (c.missing >= 0) {
      // Tile 5 is the second column's last row: the background shows there.
      glm::vec3 s = cam->WorldToScreenPoint({W / 4 * 1.5f - W / 2, 0, H / 3 * 2.5f - H / 2});
      EXPECT_GT(px[static_cast<int>(s.y) * w + static_cast<int>(s.x)].b, 200);
    }
    // Takes this case's tiles out at once, or they would add to the next case's picture and
    // triangle count.
    for (GameObject* t : tiles) t->SetActive(false);
  }
}

TEST_F(GlRendererTest, PartsFarOffAreDrawnFromTheirSimplerVersion) {
  ASSERT_TRUE(Open(320, 180));
  Aim({0, 0, -10}, {0, 0, 0});
  // A radius of 0.5 gives a box one unit wide. The sizes in pixels given below are those of its
  // diagonal, 1.73 units: 1.73 * 156 / 12 is about 22.
  GameObject* head = AddMesh("Head", MeshFactory::Sphere(0.5f, 10, 8), {1, 0.8f, 0.6f, 1}, {});
  const auto full =
      static_cast<long long>(head->GetComponent<MeshRenderer>()->mesh->triangleCount());
  // Each version leads to the next simpler one, so the second step is reached by calling coarse()
  // on the first result.
  const MeshPtr& simpler = head->GetComponent<MeshRenderer>()->mesh->coarse();
  const auto coarse = static_cast<long long>(simpler->triangleCount());
  const auto far = static_cast<long long>(simpler->coarse()->triangleCount());
  // At 60 degrees of view on 180 rows a unit is 156 pixels at 1 away: the
  // head's box is 34 pixels across at 8, 22 at 12, 13 at 20.
  for (auto [away, expected] :
       {std::pair{2.0f, full}, std::pair{8.0f, full}, std::pair{12.0f, coarse},
        std::pair{20.0f, far}, std::pair{200.0f, far}}) {
    // The camera stands at z = -10, so subtracting 10 puts the head exactly `away` in front of it:
    // 12 becomes z = 2.
    head->transform().setPosition({0, 0, away - 10});
    app->Step();
    // The head is the only thing in the scene, so the frame's triangle count tells which version
    // was drawn. At 200 it is still the second one: the head is neither dropped nor simplified
    // further.
    EXPECT_EQ(raw->triangles(), expected) << away << " away";
  }
}
