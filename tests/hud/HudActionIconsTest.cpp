// The on-screen action buttons' icons follow the side with the ball.
#include <gtest/gtest.h>

#include <string>

#include "MatchFixture.h"
#include "hud/ActionButtonIcons.h"
#include "hud/Hud.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiAtlas.h"

namespace {
using HudActionIconsTest = MatchFixture;

// An empty name stands for a null image or one with no atlas sprite, so a missing icon fails the
// comparison instead of crashing.
std::string SpriteOf(const Image* i) {
  return i && i->atlasSprite ? i->atlasSprite->name : "";
}

TEST_F(HudActionIconsTest, PassAndShootForTheOwnSideSwitchAndSlideForTheOther) {
  StartMatch("GameModeQuickGame");
  auto* h = dynamic_cast<Hud*>(hud);
  ASSERT_NE(h, nullptr);
  // Lowest index found for each side; -1 means none yet, and empty slots are skipped.
  int team1 = -1, team2 = -1;
  for (int i = 0; i < 22; ++i)
    if (Stick* s = game->stickAt(i)) {
      if (s->team == Game::Team::Team1 && team1 < 0) team1 = i;
      if (s->team == Game::Team::Team2 && team2 < 0) team2 = i;
    }
  ASSERT_GE(team1, 0);
  ASSERT_GE(team2, 0);
  const struct {
    int holder;
    const char* first;
    const char* second;
  } steps[] = {
      {-1, "buttonPass", "buttonShoot"},  // at the start: the user's side's
      {team2, "buttonDefend", "buttonSlide"},
      {-1, "buttonDefend", "buttonSlide"},  // nobody: they stay
      {team1, "buttonPass", "buttonShoot"},
      {-1, "buttonPass", "buttonShoot"},
      {team2, "buttonDefend", "buttonSlide"},
  };
  // The order of the rows matters: all run on one Hud, so a -1 row expects the icons left by the
  // row before, as the third keeps buttonDefend from team2's turn.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.holder);
    game->hasBall = s.holder;
    // Called directly, with no match step in between that could change hasBall first.
    h->Update();
    ASSERT_TRUE(h->button1 && h->button2);
    EXPECT_EQ(SpriteOf(h->button1), s.first);
    EXPECT_EQ(SpriteOf(h->button2), s.second);
  }
  // Each icon is painted once into the atlas and found again.
  const UiSprite* pass = ActionButtonIcons::Get(ActionButtonIcons::Icon::buttonPass);
  ASSERT_NE(pass, nullptr);
  // Compares pointers, so a second sprite painted under the same name would fail.
  EXPECT_EQ(pass, UiAtlas::Shared().Find("buttonPass"));
  EXPECT_EQ(pass->size, glm::ivec2(ActionButtonIcons::kSize));
}
}  // namespace
