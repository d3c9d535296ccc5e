/*
 * Exercises the graphics quality service through its singleton, from the level picked at start to
 * what a level does to the renderer, QualitySettings and the shader limits. Restart() followed by
 * Instance() plays a new start: a valid level stored under "GraphicsQuality" wins, otherwise the
 * device decides, 2 on a television and 1 elsewhere. The store outlives Restart(), so stored
 * values and the isAndroidTV hook must be in place before the next Instance().
 */
#include <gtest/gtest.h>

#include "platform/render/QualitySettings.h"

#include "audio_service_fixture.h"
#include "engine/GameEngineServiceRegistry.h"
#include "platform/io/Log.h"
#include "platform/render/Effects.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"

TEST_F(AudioQualityTest, FirstStartChoosesByDeviceAndStoresNothing) {
  struct Case {
    bool tv;
    int level;
    const char* name;
  } cases[] = {{false, 1, "Medium"}, {true, 2, "High"}};
  for (const Case& c : cases) {
    GameEngineQuality::isAndroidTV = [&] { return c.tv; };
    Restart();
    // Capturing must begin before the first Instance() after the restart, because the choice is
    // made and logged from there on.
    LogCapture cap;
    GameEngineQuality* q = GameEngineQuality::Instance();
    EXPECT_EQ(q->GetQualityLevel(), c.level);
    EXPECT_EQ(q->GetQualityLevelName(), c.name);
    EXPECT_EQ(static_cast<int>(q->GetQualityLevelEnum()), c.level);
    EXPECT_TRUE(cap.Contains("GameEngineQuality: Set Quality Level " + std::to_string(c.level)));
    EXPECT_TRUE(
        cap.Contains("GameEngineQuality: default auto quality set to " + std::to_string(c.level)));
    // A stored default would pass for the user's own choice at the next start and stop the device
    // from being asked.
    EXPECT_FALSE(store().Contains("GraphicsQuality"));
  }
}

TEST_F(AudioQualityTest, ChosenLevelSurvivesARestart) {
  GameEngineQuality::Instance()->SetUserQualityLevel(0);
  EXPECT_EQ(store().getInt("GraphicsQuality"), 0);
  Restart();
  LogCapture cap;
  EXPECT_EQ(GameEngineQuality::Instance()->GetQualityLevel(), 0);
  EXPECT_EQ(GameEngineQuality::Instance()->GetQualityLevelName(), "Low");
  EXPECT_FALSE(cap.Contains("default auto quality"));
}

TEST_F(AudioQualityTest, StoredValueThatIsNoLevelFallsBackToTheAutomaticChoice) {
  // -1 counts as "nothing chosen" and falls back to level 1 silently, while 7 and -5 fall back too
  // but are logged as no level.
  for (int stored : {-1, 7, -5}) {
    store().setInt("GraphicsQuality", stored);
    Restart();
    LogCapture cap;
    EXPECT_EQ(GameEngineQuality::Instance()->GetQualityLevel(), 1) << stored;
    EXPECT_EQ(cap.Contains("is not a level"), stored != -1);
  }
}

TEST_F(AudioQualityTest, NextLevelCyclesAndEveryChangeIsAnnounced) {
  GameEngineQuality* q = GameEngineQuality::Instance();
  int heard = 0;
  int id = GameEngineQuality::OnQualityChanged.Subscribe([&] { ++heard; });
  // This call is the first of the five announcements; the four steps 0 to 1, 2, 0 and 1 make the
  // rest. Subscribing after Instance() keeps the start's own choice out of the count.
  q->SetQualityLevel(0);
  const int expected[] = {1, 2, 0, 1};
  for (int level : expected) {
    q->NextQualityLevel();
    EXPECT_EQ(q->GetQualityLevel(), level);
  }
  EXPECT_EQ(heard, 5);
  GameEngineQuality::OnQualityChanged.Unsubscribe(id);
  q->NextQualityLevel();
  EXPECT_EQ(heard, 5);
}

namespace {
class SamplesRenderer : public NullRenderer {
 public:
  void SetMultisampling(int s) override { samples = s; }
  // Starts at -1 so that a level which sets 0 samples can be told from one that never called the
  // renderer.
  int samples = -1;
};
}  // namespace

TEST_F(AudioQualityTest, EachLevelSetsTheRendererLightsAndShaderLimits) {
  auto renderer = std::make_unique<SamplesRenderer>();
  // The raw pointer is taken before the move, since the app owns the renderer afterwards and the
  // test still has to read it.
  SamplesRenderer* r = renderer.get();
  app->SetRenderer(std::move(renderer));
  GameEngineQuality* q = GameEngineQuality::Instance();
  using Shadows = QualitySettings::Shadows;
  struct Case {
    int level;
    bool lights;
    int lightingLod;
    int samples;
    int particles;  // of 100 asked for
    Shadows shadows;
    bool trilinear;
  } cases[] = {{0, false, 0, 0, 40, Shadows::Blob, false},
               {1, true, 200, 0, 75, Shadows::Figures, false},
               {2, true, 200, 4, 100, Shadows::FiguresAndFrames, true}};
  float lastCrowd = 0.0f;
  for (const Case& c : cases) {
    q->SetQualityLevel(c.level);
    EXPECT_EQ(r->samples, c.samples);
    const QualitySettings& s = QualitySettings::current();
    EXPECT_EQ(s.shadows, c.shadows);
    EXPECT_EQ(s.trilinearFiltering, c.trilinear);
    EXPECT_GT(s.crowdDensity, lastCrowd) << "each level fills the stands more";
    lastCrowd = s.crowdDensity;
    // Effects made after the change (the next scene's) follow it too.
    GameObject* confetti = GameObject::Create("Glitter");
    ParticleSystem* particles = confetti->AddComponent<ParticleSystem>();
    // The cap lies far above the 100 emitted, so the count shows the quality scaling alone: 40 at
    // level 0, 75 at level 1.
    particles->maxParticles = 1000;
    particles->Emit(100);
    EXPECT_EQ(static_cast<int>(particles->particles().size()), c.particles) << c.level;
    EXPECT_EQ(q->lightsEnabled(), c.lights) << c.level;
    EXPECT_EQ(q->renderPreset(), c.level);
    EXPECT_TRUE(q->expensiveChangesApplied());
    EXPECT_EQ(q->shaderMaximumLOD(), 200);
    // Only the lighting shader has its own limit, 0 at level 0; "Standard" keeps the general 200
    // at every level.
    EXPECT_EQ(q->ShaderMaximumLOD(GameEngineQuality::kLightingShader), c.lightingLod);
    EXPECT_EQ(q->ShaderMaximumLOD("Standard"), 200);
  }
  LogCapture cap;
  // A level out of range is logged as a request, then refused, so level 2 from the last case
  // stays.
  q->SetQualityLevel(5);
  EXPECT_EQ(q->GetQualityLevel(), 2);
  EXPECT_TRUE(cap.Contains("GameEngineQuality: Set Quality Level 5"));
  EXPECT_TRUE(cap.Contains("no quality level 5"));
  // current() is shared by the whole process, so the defaults go back for the tests that follow.
  QualitySettings::current() = QualitySettings{};
}

TEST_F(AudioQualityTest, TheDesktopIsNoTelevisionAndTheServiceJoinsTheEngineStart) {
  EXPECT_EQ(GameEngineQuality::Instance()->GetQualityLevel(), 1);  // asks the device
  GameEngineQuality::RegisterService();
  EXPECT_TRUE(GameEngineServiceRegistry::IsRegistered("GameEngineQuality"));
  GameEngineServiceRegistry::Unregister("GameEngineQuality");
}
