// The set-up menus' kit pictures drawn offscreen: the shirt shows the chosen
// kit, a women's team gets the women's figure, Release frees the pictures and
// a later Show makes new ones, bad names and numbers leave no picture and a
// log line, and the menu scene installs the renderer for as long as it lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "OffscreenRenderer.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/GameEngine.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "menus/KitPreview.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "scenes/KitPreviewScene.h"

namespace {
glm::vec3 Rgb(glm::u8vec4 p) {
  return glm::vec3(p.r, p.g, p.b) / 255.0f;
}

// How far a pixel is from `colour` under some amount of light: the best
// brightness factor in [0.35, 1.4] is taken before measuring.
float LitDistance(glm::vec3 pixel, glm::vec3 colour) {
  float d = glm::dot(colour, colour);
  float s = d > 1e-6f ? std::clamp(glm::dot(pixel, colour) / d, 0.35f, 1.4f) : 1.0f;
  return glm::length(pixel - s * colour);
}

class KitPreviewRenderTest : public GameTestFixture {
 protected:
  KitPreviewRenderTest() : GameTestFixture("bq_kit_preview") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    auto r = MakeOffscreenRenderer(640, 360);
    if (!r) GTEST_SKIP() << "no offscreen GL";
    gl = r.get();
    Backends b;
    b.renderer = std::move(r);
    StartApp(std::move(b));
    GameServices::RegisterAll();
    GameEngine::Instance();
    ASSERT_TRUE(PlayerProfile::Instance()->contentLoaded());
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    preview = GameObject::Create("KitPreview")->AddComponent<KitPreviewScene>();
  }

  const TeamDefinition* TeamNamed(const std::string& name) const {
    for (const TeamDefinition* t : PlayerProfile::Instance()->teamDefinitions)
      if (t->nameTeam == name) return t;
    return nullptr;
  }
  const TeamDefinition* FirstTeam(bool woman) const {
    for (const TeamDefinition* t : PlayerProfile::Instance()->teamDefinitions)
      if (t->isWoman == woman) return t;
    return nullptr;
  }

  // The picture's pixels around the chest of the side's figure (row 0 on top).
  std::vector<glm::vec3> ChestPixels(int side, int radius = 4) const {
    std::vector<glm::vec3> out;
    TexturePtr pic = preview->Picture(side);
    GameEngineAnimatedCharacter* figure = preview->Figure(side);
    Camera* cam = preview->PreviewCamera(side);
    if (!pic || !figure || !figure->boneMiddleSpine || !cam) return out;
    glm::vec3 chest = figure->boneMiddleSpine->transform().TransformPoint({0.0f, 0.3f, 0.0f});
    glm::vec3 at = cam->WorldToScreenPoint(chest);
    for (int y = int(at.y) - radius; y <= int(at.y) + radius; ++y)
      for (int x = int(at.x) - radius; x <= int(at.x) + radius; ++x)
        if (x >= 0 && y >= 0 && x < pic->width() && y < pic->height())
          out.push_back(Rgb(pic->GetPixel(x, y)));
    return out;
  }

  // Share of the chest pixels nearer `shown` than both `other` and the background.
  double ShareNearer(int side, glm::vec3 shown, glm::vec3 other) const {
    std::vector<glm::vec3> px = ChestPixels(side);
    if (px.empty()) return -1.0;
    const glm::vec3 back(preview->background);
    int n = 0;
    for (const glm::vec3& p : px) {
      float d = LitDistance(p, shown);
      if (d < LitDistance(p, other) && d < glm::length(p - back) && d < 0.2f) ++n;
    }
    return double(n) / px.size();
  }

  GlRenderer* gl = nullptr;
  KitPreviewScene* preview = nullptr;
};

TEST_F(KitPreviewRenderTest, TheShirtShowsTheChosenKit) {
  struct Case {
    const char* team;
    int kit;
  };
  // Teams whose two shirts differ plainly: red/yellow, blue/white, white/black,
  // orange/navy; the alternatives of one team; a women's team.
  const Case cases[] = {{"Spain", 0},
                        {"Spain", 1},
                        {"France", 0},
                        {"France", 1},
                        {"Germany", 0},
                        {"Germany", 1},
                        {"Netherlands", 0},
                        {"Netherlands", 1},
                        {"Spain", 2},
                        {"Spain", 3},
                        {"United States Women", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.team) + " kit " + std::to_string(c.kit));
    const TeamDefinition* team = TeamNamed(c.team);
    ASSERT_NE(team, nullptr);
    glm::vec4 shirts[4], pants, socks;
    shirts[0] = team->colShirt1;
    shirts[1] = team->colShirt2;
    team->CalcAlternativeColor1(pants, shirts[2], socks);
    team->CalcAlternativeColor2(pants, shirts[3], socks);
    // The other side shows the same team in another kit at the same time.
    const int otherKit = c.kit == 0 ? 1 : 0;
    preview->Show(0, c.team, c.kit);
    preview->Show(1, c.team, otherKit);
    app->StepFrames(3);
    for (int side = 0; side < 2; ++side) {
      const int kit = side == 0 ? c.kit : otherKit;
      EXPECT_GT(ShareNearer(side, shirts[kit], shirts[kit == 0 ? 1 : 0]), 0.9) << "side " << side;
    }
    // A corner is background: the figure stands in the middle of its picture.
    TexturePtr pic = preview->Picture(0);
    ASSERT_NE(pic, nullptr);
    EXPECT_LT(glm::length(Rgb(pic->GetPixel(2, 2)) - glm::vec3(preview->background)), 0.03f);
  }
}

TEST_F(KitPreviewRenderTest, AWomensTeamGetsTheWomensFigureAndAMensTeamTheMens) {
  const TeamDefinition* woman = FirstTeam(true);
  const TeamDefinition* man = FirstTeam(false);
  ASSERT_NE(woman, nullptr);
  ASSERT_NE(man, nullptr);
  preview->Show(0, woman->nameTeam, 0);
  preview->Show(1, man->nameTeam, 0);
  app->Step();
  ASSERT_NE(preview->Figure(0), nullptr);
  ASSERT_NE(preview->Figure(1), nullptr);
  EXPECT_EQ(preview->Figure(0)->gameObject()->name(), "PlayerGirl");
  EXPECT_EQ(preview->Figure(1)->gameObject()->name(), "Player");
  // Changing a side's team to the other kind swaps its figure: one body per side.
  preview->Show(0, man->nameTeam, 1);
  preview->Show(1, woman->nameTeam, 1);
  app->StepFrames(2);
  EXPECT_EQ(preview->Figure(0)->gameObject()->name(), "Player");
  EXPECT_EQ(preview->Figure(1)->gameObject()->name(), "PlayerGirl");
  GameObject* stage = GameObject::Find("KitPreviewStage");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetComponentsInChildren<GameEngineAnimatedCharacter>(true).size(), 2u);
  // A team named by its asset name is found too.
  if (!woman->assetName.empty()) {
    preview->Show(0, woman->assetName, 0);
    app->Step();
    EXPECT_EQ(preview->Team(0), woman);
    EXPECT_EQ(preview->Figure(0)->gameObject()->name(), "PlayerGirl");
  }
}

TEST_F(KitPreviewRenderTest, TheFigureMovesAndNothingElseIsInThePictures) {
  // Something of the scene on the default layer, right in the preview's view,
  // and a main camera that must not see the figures.
  preview->Show(0, "France", 0);
  preview->Show(1, "Spain", 0);
  app->Step();
  GameObject* block = GameObject::Create("Intruder");
  block->transform().setPosition(preview->PreviewCamera(0)->transform().position() +
                                 preview->PreviewCamera(0)->transform().forward() * 3.0f);
  auto* r = block->AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<Mesh>(MeshFactory::Box({3, 3, 0.1f}));
  r->mesh->RecalculateBounds();
  r->material = std::make_shared<Material>();
  r->material->color = {0, 1, 0, 1};
  r->material->unlit = true;
  GameEngineAnimatedCharacter* figure = preview->Figure(0);
  std::vector<glm::vec3> hands;
  for (int i = 0; i < 10; ++i) {
    app->StepFrames(30);
    hands.push_back(figure->boneRightHand->transform().position());
  }
  // Over five seconds the figure stands and celebrates: the hand travels.
  float travel = 0.0f;
  for (const glm::vec3& h : hands) travel = std::max(travel, glm::distance(h, hands.front()));
  EXPECT_GT(travel, 0.3f);
  TexturePtr pic = preview->Picture(0);
  ASSERT_NE(pic, nullptr);
  int green = 0;
  for (const glm::u8vec4& p : pic->pixels())
    if (p.g > 200 && p.r < 60) ++green;
  EXPECT_EQ(green, 0);
  int w = 0, h = 0;
  std::vector<glm::u8vec4> screen = gl->ReadPixels(&w, &h);
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](glm::u8vec4 p) {
    return p.r < 8 && p.g < 8 && p.b < 8;
  })) << "the main view shows the stage";
}

TEST_F(KitPreviewRenderTest, BothPicturesKeepBeingDrawnAndANewKitIsDrawnAtOnce) {
  struct Case {
    int interval;
    int drawsIn12Frames;  // per picture
  };
  const Case cases[] = {{1, 12}, {2, 6}, {3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    preview->redrawInterval = c.interval;
    preview->Show(0, "Spain", 0);
    preview->Show(1, "France", 0);
    app->Step();
    TexturePtr pics[2] = {preview->Picture(0), preview->Picture(1)};
    ASSERT_NE(pics[0], nullptr);
    ASSERT_NE(pics[1], nullptr);
    std::uint64_t before[2] = {pics[0]->version(), pics[1]->version()};
    app->StepFrames(12);
    for (int side = 0; side < 2; ++side)
      EXPECT_EQ(pics[side]->version() - before[side], std::uint64_t(c.drawsIn12Frames))
          << "side " << side;
    // Whatever the turn, a changed kit shows on the next frame.
    for (int side = 0; side < 2; ++side) {
      preview->Show(side, side == 0 ? "Spain" : "France", 1);
      const std::uint64_t v = pics[side]->version();
      app->Step();
      EXPECT_GT(pics[side]->version(), v) << "side " << side;
    }
  }
}

TEST_F(KitPreviewRenderTest, ReleaseFreesThePicturesAndShowMakesThemAgain) {
  preview->Show(0, "Spain", 0);
  preview->Show(1, "France", 1);
  app->StepFrames(2);
  std::weak_ptr<Texture> left = preview->Picture(0), right = preview->Picture(1);
  ASSERT_FALSE(left.expired());
  ASSERT_FALSE(right.expired());
  // A menu that still holds a picture keeps it alive, but nothing draws into it.
  TexturePtr held = preview->Picture(1);
  preview->Release();
  EXPECT_EQ(preview->Picture(0), nullptr);
  EXPECT_EQ(preview->Picture(1), nullptr);
  EXPECT_TRUE(left.expired());
  EXPECT_FALSE(right.expired());
  const auto version = held->version();
  app->StepFrames(2);
  EXPECT_EQ(held->version(), version);
  EXPECT_EQ(GameObject::Find("KitPreviewStage"), nullptr);
  EXPECT_EQ(GameObject::Find("KitPreviewCamera0"), nullptr);
  held.reset();
  EXPECT_TRUE(right.expired());
  // Released twice, or with nothing shown, is harmless.
  preview->Release();

  // Shown again: new pictures, drawn again, in the kit asked for.
  preview->Show(0, "Spain", 1);
  app->StepFrames(3);
  ASSERT_NE(preview->Picture(0), nullptr);
  EXPECT_EQ(preview->Picture(1), nullptr);
  EXPECT_GT(ShareNearer(0, TeamNamed("Spain")->colShirt2, TeamNamed("Spain")->colShirt1), 0.9);
  // Release then Show within one frame leaves one stage.
  preview->Release();
  preview->Show(0, "France", 0);
  app->StepFrames(2);
  EXPECT_EQ(app->world().FindAll("KitPreviewStage").size(), 1u);
  EXPECT_GT(ShareNearer(0, TeamNamed("France")->colShirt1, TeamNamed("France")->colShirt2), 0.9);
}

TEST_F(KitPreviewRenderTest, BadNamesAndNumbersLeaveNoPictureAndALogLine) {
  struct Case {
    int side;
    const char* team;
    int kit;
    const char* log;
    bool picture;  // does side 0 show a picture afterwards
  };
  const Case cases[] = {
      {0, "No Such Team", 0, "KitPreviewScene: no team named 'No Such Team'", false},
      {0, "", 0, "KitPreviewScene: no team named ''", false},
      {0, "spain", 0, "KitPreviewScene: no team named 'spain'", false},
      {2, "Spain", 0, "KitPreviewScene: no side 2", true},
      {-1, "Spain", 0, "KitPreviewScene: no side -1", true},
      {0, "Spain", 7, "KitPreviewScene: no kit 7", true},
      {0, "Spain", -1, "KitPreviewScene: no kit -1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    preview->Show(0, "France", 1);  // side 0 shows something before
    LogCapture log;
    preview->Show(c.side, c.team, c.kit);
    app->StepFrames(2);
    EXPECT_TRUE(log.Contains(c.log));
    EXPECT_EQ(preview->Picture(0) != nullptr, c.picture);
    if (c.side != 0 && c.side != 1) {
      EXPECT_EQ(preview->Picture(c.side), nullptr);
    }
  }
  // A kit out of range shows the first kit.
  preview->Show(0, "Spain", 9);
  app->StepFrames(2);
  EXPECT_EQ(preview->Kit(0), 0);
  EXPECT_GT(ShareNearer(0, TeamNamed("Spain")->colShirt1, TeamNamed("Spain")->colShirt2), 0.9);
}

// The menu scene installs the renderer and the next scene finds none.
class KitPreviewInstallTest : public GameTestFixture {
 protected:
  KitPreviewInstallTest() : GameTestFixture("bq_kit_install") {}
};

TEST_F(KitPreviewInstallTest, TheMenuSceneInstallsItAndItsEndUninstallsIt) {
  StartApp();
  GameServices::RegisterAll();
  GameEngine::Instance();
  ASSERT_TRUE(PlayerProfile::Instance()->contentLoaded());
  AppScenes::RegisterAll();
  EXPECT_EQ(KitPreview::Renderer(), nullptr);
  ASSERT_TRUE(SceneManager::LoadScene(AppScenes::kMenu));
  app->StepFrames(2);
  auto* installed = dynamic_cast<KitPreviewScene*>(KitPreview::Renderer());
  ASSERT_NE(installed, nullptr);
  // Headless, the pictures exist (in the background colour) and the figure is built.
  installed->Show(0, "Spain", 0);
  app->StepFrames(2);
  EXPECT_NE(installed->Picture(0), nullptr);
  EXPECT_NE(installed->Figure(0), nullptr);
  ASSERT_TRUE(SceneManager::LoadScene(AppScenes::kSplash));
  app->StepFrames(2);
  EXPECT_EQ(KitPreview::Renderer(), nullptr);
}
}  // namespace
