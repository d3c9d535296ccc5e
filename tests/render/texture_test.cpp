#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "scenes/PitchPicture.h"

TEST(Texture, LazyPictureIsPaintedOnceOnFirstUse) {
  int paints = 0;
  auto t = Texture::Lazy(8, 4, [&paints](Texture& tex) {
    ++paints;
    tex.Fill({10, 20, 30, 255});
    tex.SetPixel(1, 1, {255, 0, 0, 255});
  });
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->height(), 4);
  EXPECT_FALSE(t->painted());
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(t->GetPixel(1, 1), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(t->GetPixel(0, 0), glm::u8vec4(10, 20, 30, 255));
  EXPECT_EQ(t->pixels().size(), 32u);
  EXPECT_EQ(paints, 1);

  // Drawing into an unpainted picture paints it first, then draws on top.
  auto u = Texture::Lazy(4, 4, [](Texture& tex) { tex.Fill({0, 0, 255, 255}); });
  u->FillRect(0, 0, 1, 1, {0, 255, 0, 255});
  EXPECT_EQ(u->GetPixel(0, 0), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(u->GetPixel(3, 3), glm::u8vec4(0, 0, 255, 255));

  // A picture given its own starting colour keeps it where the painter leaves it.
  auto clear = Texture::Lazy(4, 4,
                             [](Texture& tex) {
                               tex.SetPixel(2, 2, {9, 9, 9, 255});
                             },
                             {255, 255, 255, 0});
  EXPECT_EQ(clear->GetPixel(0, 3), glm::u8vec4(255, 255, 255, 0));
  EXPECT_EQ(clear->GetPixel(2, 2), glm::u8vec4(9, 9, 9, 255));
}

TEST(Texture, PitchPictureWaitsUntilDrawnAndHasItsLines) {
  auto pitch = PitchPicture::Make(0);
  EXPECT_FALSE(pitch->painted());
  // The halfway line at x = 0 is white; grass a few units away is green.
  const int ppu = PitchPicture::kPixelsPerUnit;
  const int cx = static_cast<int>(PitchPicture::kWidth / 2 * ppu),
            cy = static_cast<int>(PitchPicture::kDepth / 2 * ppu);
  glm::u8vec4 line = pitch->GetPixel(cx, cy + 3 * ppu),
              grass = pitch->GetPixel(cx + 3 * ppu, cy + 3 * ppu);
  EXPECT_GT(line.r, 200);
  EXPECT_GT(line.b, 200);
  EXPECT_GT(grass.g, grass.r + 40);
  EXPECT_TRUE(pitch->painted());
}
