// The stands fill with the graphics quality: fuller stands keep the fans of
// emptier ones, and a change of level repaints the stands of a running scene.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"
#include "scenes/Stadium.h"
#include "scenes/StandCrowd.h"

namespace {
// Pixels where the picture differs from the empty stands.
std::vector<bool> Fans(const Texture& stands, const Texture& empty) {
  std::vector<bool> fans(stands.pixels().size());
  for (std::size_t i = 0; i < fans.size(); ++i) fans[i] = stands.pixels()[i] != empty.pixels()[i];
  return fans;
}
}  // namespace

TEST(StadiumCrowd, DensityFillsSeatsAndQualityChangesRepaint) {
  Application app;
  QualitySettings::current() = QualitySettings{};
  GameObject* holder = GameObject::Create("Locations");
  GameObject* st = Stadium::Build(2, holder);
  app.Step();
  auto* crowd = st->GetComponent<StandCrowd>();
  ASSERT_NE(crowd, nullptr);
  ASSERT_FALSE(crowd->materials.empty());
  EXPECT_EQ(crowd->paintedDensity(), QualitySettings::current().crowdDensity);

  TexturePtr empty = crowd->paint(0.0f), sparse = crowd->paint(0.45f), full = crowd->paint(0.95f);
  auto few = Fans(*sparse, *empty), many = Fans(*full, *empty);
  int nFew = 0, nMany = 0, moved = 0;
  for (std::size_t i = 0; i < few.size(); ++i) {
    nFew += few[i];
    nMany += many[i];
    moved += few[i] && !many[i];
  }
  EXPECT_GT(nFew, 0);
  EXPECT_GT(nMany, nFew * 3 / 2) << "fuller stands show more fans";
  EXPECT_EQ(moved, 0) << "a fan of the sparse stands keeps the seat in the full ones";

  QualitySettings::current().crowdDensity = 0.45f;
  app.Step();
  for (const MaterialPtr& m : crowd->materials) EXPECT_EQ(m->texture, sparse);
  QualitySettings::current() = QualitySettings{};
}
