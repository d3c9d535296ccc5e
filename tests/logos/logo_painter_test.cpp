/*
 * Loads the game's content from the source tree and paints the logo of each team and the trophy of
 * each season, judging them by the alpha of single pixels or by a count of opaque ones. Both tests
 * load the content anew and stop if none comes back. The painted logos can also be put together on
 * one PNG.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "competitions/records/LogoPainter.h"
#include "profile/ContentLoader.h"
#include "profile/GameContent.h"

namespace {
std::unique_ptr<GameContent> Shipped() {
  std::vector<ContentIssue> issues;
  return ContentLoader::Load(std::filesystem::path(BRASQUELL_SOURCE_DIR) / "data" / "content", issues);
}
}  // namespace

TEST(LogoPainter, EveryShippedLogoIsAShapeOnTransparency) {
  auto content = Shipped();
  ASSERT_TRUE(content);
  std::vector<TexturePtr> painted;
  for (const auto& team : content->teams) {
    TexturePtr t = LogoPainter::Paint(team->logo, 64);
    ASSERT_EQ(t->width(), 64);
    EXPECT_GT(t->GetPixel(32, 30).a, 200) << team->nameTeam << ": the middle is drawn";
    if (team->logo.shape != "square") {
      EXPECT_EQ(t->GetPixel(0, 63).a, 0) << team->nameTeam << ": a corner stays clear";
    }
    painted.push_back(t);
  }
  // A contact sheet to look at: BRASQUELL_LOGO_SHEET=/tmp/logos.png
  if (const char* out = std::getenv("BRASQUELL_LOGO_SHEET")) {
    // Rounded up, so that a part-filled row still gets space: 17 logos give (17 + 15) / 16 = 2
    // rows.
    int cols = 16, rows = static_cast<int>(painted.size() + cols - 1) / cols;
    std::vector<glm::u8vec4> sheet(static_cast<std::size_t>(cols * 64) * rows * 64, {60, 60, 60, 255});
    for (std::size_t i = 0; i < painted.size(); ++i)
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          glm::u8vec4 p = painted[i]->GetPixel(x, y);
          if (p.a < 128) continue;
          // Logo 17 sits in row 1, column 1, so its pixel (0, 0) lands at x 64, y 64 of the sheet.
          sheet[(static_cast<std::size_t>(i / cols) * 64 + y) * cols * 64 + (i % cols) * 64 + x] = p;
        }
    WritePng(out, cols * 64, rows * 64, sheet);
  }
}

TEST(LogoPainter, TrophiesAndUnknownShapesStillDraw) {
  auto content = Shipped();
  ASSERT_TRUE(content);
  for (const auto& season : content->seasons) {
    TexturePtr t = LogoPainter::PaintTrophy(season->trophyTexture, 64);
    ASSERT_EQ(t->height(), 128);
    int opaque = 0;
    for (const auto& p : t->pixels()) opaque += p.a > 128;
    // At least a tenth of the picture, more than 819 of 8192 pixels.
    EXPECT_GT(opaque, 64 * 128 / 10) << season->seasonName;
  }
  LogoDescription odd;
  odd.shape = "blob";  // falls back to the shield
  odd.initials = "FC";
  EXPECT_GT(LogoPainter::Paint(odd, 32)->GetPixel(16, 10).a, 200);
}
