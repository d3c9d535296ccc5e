// Confetti of the menus and the game-mode menu's pointing hand.
#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "competitions/SeasonManager.h"
#include "menus/Finger.h"
#include "menus/Glitter.h"
#include "menus/GlitterManager.h"
#include "menus/MenuButtonGameMode.h"
#include "platform/util/Random.h"

namespace {
class GlitterTest : public MenuFixture {
 protected:
  // The size is set before the manager component is added, so it is already there when the emitter
  // starts.
  GlitterManager* Emitter(glm::vec2 size) {
    GameObject* o = GameObject::Create("Confetti", managerObj);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return o->AddComponent<GlitterManager>();
  }
  // Each activeSelf() adds 0 or 1, so the sum is the number of pieces now falling.
  static int Active(const GlitterManager& m) {
    int n = 0;
    for (const Glitter* g : m.glitters) n += g->gameObject()->activeSelf();
    return n;
  }
};
}  // namespace

TEST_F(GlitterTest, AboutTenPiecesStartEachSecondAndABusyPieceIsSkipped) {
  // A fixed seed makes the run repeatable, so the loose bounds below cannot pass one time and fail
  // the next.
  Random::InitState(3);
  GlitterManager* m = Emitter({400.0f, 640.0f});
  Step();
  ASSERT_EQ(m->glitters.size(), 50u);
  // Count starts as pieces going from resting to falling.
  std::vector<bool> was(50, false);
  // Just the change from inactive to active is counted; a piece that keeps falling over many
  // frames counts once.
  int starts = 0;
  // Sixty frames make a second, so 600 are ten seconds and about 100 starts are expected. The
  // bounds leave 30 either way for chance.
  for (int f = 0; f < 600; ++f) {
    Step();
    for (int i = 0; i < 50; ++i) {
      const bool now = m->glitters[i]->gameObject()->activeSelf();
      starts += now && !was[i];
      was[i] = now;
    }
  }
  EXPECT_GT(starts, 70);  // ten seconds at about ten a second
  EXPECT_LT(starts, 130);

  // Every piece falling: a slot's turn comes to a busy piece and passes it by.
  for (Glitter* g : m->glitters) g->Activate(0.0f, 400.0f, 640.0f, -50.0f);
  // As many calls as there are pieces, and each gives null: a call never hands out a piece that is
  // still falling.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(m->GetInactiveGlitter(), nullptr);
  // Reset puts the falling pieces away but leaves the emitter running.
  m->Reset();
  EXPECT_EQ(Active(*m), 0);
  EXPECT_TRUE(m->isEmitting);
}

TEST_F(GlitterTest, APieceTakesOneOfThreeColoursFallsSpinsAndFlutters) {
  Random::InitState(11);
  GameObject* o = GameObject::Create("Piece", managerObj);
  auto* rt = o->AddComponent<RectTransform>();
  // Both anchors sit in the parent's corner, so anchoredPosition can be compared directly with the
  // numbers passed to Activate.
  rt->anchorMin = rt->anchorMax = {0, 0};
  o->AddComponent<Image>();
  Glitter* g = o->AddComponent<Glitter>();
  std::set<std::tuple<float, float, float>> colours;
  for (int i = 0; i < 30; ++i) {
    g->Activate(100.0f, 300.0f, 640.0f, -50.0f);
    const glm::vec4 c = g->spriteRenderer->color;
    colours.insert({c.r, c.g, c.b});
    EXPECT_NEAR(c.a, 222.0f / 255.0f, 1e-6f);
    // The first two arguments, 100 and 300, bound where the piece may start across the width.
    EXPECT_GE(rt->anchoredPosition.x, 100.0f);
    EXPECT_LE(rt->anchoredPosition.x, 300.0f);
    EXPECT_GE(g->fallSpeed, -220.0f);  // s = 1 at the top edge
    EXPECT_LE(g->fallSpeed, -170.0f);
    EXPECT_EQ(g->scaleMode, Glitter::ScaleMode::Shrink);
    EXPECT_FLOAT_EQ(o->transform().localScale().y, g->baseScale);
  }
  // The set keeps distinct colours only. Thirty starts are enough for each of the three to turn
  // up.
  EXPECT_EQ(colours.size(), 3u);
  // Lower starts are smaller and slower: actY 320 halves the speeds.
  g->Activate(0.0f, 0.0f, 320.0f, -50.0f);
  // The factor is 320 / 640 = 0.5, so the range -220 to -170 becomes -110 to -85.
  EXPECT_GE(g->fallSpeed, -110.0f);
  EXPECT_LE(g->fallSpeed, -85.0f);

  g->Activate(0.0f, 10.0f, 640.0f, -50.0f);
  // Both start outside the range of scales that can occur, so the first frame replaces them.
  float lowest = 2.0f, highest = 0.0f;
  bool grew = false;
  float y = rt->anchoredPosition.y;
  for (int f = 0; f < 120 && o->activeSelf(); ++f) {
    Step();
    EXPECT_LT(rt->anchoredPosition.y, y);  // always falling
    y = rt->anchoredPosition.y;
    const float s = o->transform().localScale().y;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
    // Activate starts the piece in Shrink, so seeing Grow means it has turned round at its
    // smallest size.
    grew |= g->scaleMode == Glitter::ScaleMode::Grow;
  }
  EXPECT_TRUE(grew);  // it fluttered: shrank to the floor and grew again
  EXPECT_GE(lowest, 0.05f);
  EXPECT_LE(highest, g->baseScale + 1e-6f);
  // Below its line it is gone.
  rt->anchoredPosition.y = -60.0f;
  // -60 lies past the -50 given to Activate, so a single step must switch the piece off.
  Step();
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(GlitterTest, TheFingerSwaysUntilTheGameModesWereUsed) {
  GameObject* o = GameObject::Create("Finger", managerObj);
  auto* rt = o->AddComponent<RectTransform>();
  auto* img = o->AddComponent<Image>();
  img->SetSprite("finger");
  o->AddComponent<Finger>();
  float minX = 1e9f, maxX = -1e9f;
  // Two seconds are long enough for the hand to pass 45 on both sides, and its scale must stay
  // within a tenth of 1 throughout.
  for (int f = 0; f < 120; ++f) {
    Step();
    ASSERT_TRUE(o->activeSelf());
    minX = std::min(minX, rt->anchoredPosition.x);
    maxX = std::max(maxX, rt->anchoredPosition.x);
    const float s = o->transform().localScale().x;
    EXPECT_GE(s, 0.9f);
    EXPECT_LE(s, 1.1f);
  }
  EXPECT_LT(minX, -45.0f);
  EXPECT_GT(maxX, 45.0f);
  // Saves by hand the value that a picked game mode saves in the next test; the finger notices it
  // on its next step.
  SeasonManager::saveValue(SeasonManager::StorageKey::GameModeFingerShownNew, 1);
  Step();
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(GlitterTest, PickingAGameModeRetiresTheFinger) {
  GameObject* card = GameObject::Create("card", managerObj);
  card->AddComponent<RectTransform>();
  Button* button = card->AddComponent<Button>();
  card->AddComponent<MenuButtonGameMode>();
  GameObject* hint = GameObject::Create("Finger", managerObj);
  hint->AddComponent<RectTransform>();
  hint->AddComponent<Finger>();
  Step();
  ASSERT_TRUE(hint->activeSelf());
  // Runs the button's handlers in place of a press. The step before it showed the finger still
  // visible, so the click is what retires it.
  for (auto& click : button->onClick) click();
  Step();
  EXPECT_EQ(SeasonManager::loadValue(SeasonManager::StorageKey::GameModeFingerShownNew), 1);
  EXPECT_FALSE(hint->activeSelf());
}
