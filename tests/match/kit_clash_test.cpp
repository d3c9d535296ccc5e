// Kits that can be told apart: the perceptual distance, team 2's change of
// kit and the goalkeepers, over every pair of shipped teams.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "competitions/records/TeamDefinition.h"
#include "match/ChangeCharacterColor.h"
#include "match/KitClash.h"
#include "profile/ContentLoader.h"

namespace {
glm::vec4 Shirt(const TeamDefinition& t, int kit) {
  glm::vec4 pants, shirt, socks;
  EXPECT_TRUE(ChangeCharacterColor::KitColors(t, kit, pants, shirt, socks));
  return shirt;
}

class KitClashTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<ContentIssue> issues;
    content_ = ContentLoader::Load(std::string(BRASQUELL_SOURCE_DIR) + "/data/content", issues);
  }
  static void TearDownTestSuite() { content_.reset(); }
  static std::unique_ptr<GameContent> content_;
};
std::unique_ptr<GameContent> KitClashTest::content_;
}  // namespace

TEST(KitClashDistance, FollowsTheEyeNotTheChannels) {
  const glm::vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1}, black{0, 0, 0, 1};
  EXPECT_FLOAT_EQ(KitClash::Distance(red, red), 0.0f);
  EXPECT_NEAR(KitClash::Distance(red, {0, 0, 1, 1}), KitClash::Distance({0, 0, 1, 1}, red), 1e-3f);
  // Black is painted dark grey, so the two look the same on the pitch.
  EXPECT_LT(KitClash::Distance(black, {0.3f, 0.3f, 0.3f, 1}), 0.5f);
  EXPECT_GT(KitClash::Distance(white, black), 50.0f);
  // Alpha plays no part.
  EXPECT_LT(KitClash::Distance(red, {1, 0, 0, 0.2f}), 0.01f);
  struct Case {
    glm::vec4 a, b;
    bool clash;
  };
  const Case cases[] = {
      {red, {0.9f, 0.05f, 0.1f, 1}, true},                     // two reds
      {white, {0.93f, 0.93f, 0.9f, 1}, true},                  // white and cream
      {{0, 0, 0.5f, 1}, {0.05f, 0.05f, 0.1f, 1}, true},        // navy and near-black
      {{0.1f, 0.6f, 0.2f, 1}, {0.15f, 0.5f, 0.15f, 1}, true},  // two greens
      {red, white, false},
      {red, {0, 0, 1, 1}, false},
      {{1, 0.85f, 0, 1}, {0, 0.4f, 0.1f, 1}, false},       // yellow and green
      {{0.53f, 0.81f, 0.92f, 1}, {0, 0, 0.5f, 1}, false},  // sky blue and navy
      // Equal steps in RGB are not equal to the eye: light blues differ less than dark ones.
      {{0.6f, 0.8f, 1, 1}, {0.6f, 0.9f, 1, 1}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KitClash::Distance(c.a, c.b) < KitClash::kMinDistance, c.clash)
        << c.a.r << "," << c.a.g << "," << c.a.b << " vs " << c.b.r << "," << c.b.g << "," << c.b.b
        << ": " << KitClash::Distance(c.a, c.b);
}

// Every pair of shipped teams (a team against itself too), every kit team 1
// may wear and every kit team 2 may have chosen: team 2 keeps a choice that
// does not clash, else wears its first kit that does not, and always one that
// can be told from team 1's.
TEST_F(KitClashTest, TeamTwoWearsAKitApartFromTeamOnesForEveryPairOfShippedTeams) {
  ASSERT_TRUE(content_);
  ASSERT_GT(content_->teams.size(), 100u);
  int changed = 0, kept = 0;
  for (const auto& a : content_->teams)
    for (const auto& b : content_->teams)
      for (int k1 = 0; k1 < 4; ++k1)
        for (int k2 = 0; k2 < 4; ++k2) {
          const glm::vec4 one = Shirt(*a, k1);
          const int worn = KitClash::TeamTwoKit(*a, k1, *b, k2);
          ASSERT_GE(worn, 0);
          ASSERT_LT(worn, 4);
          ASSERT_GE(KitClash::Distance(one, Shirt(*b, worn)), KitClash::kMinDistance)
              << a->assetName << " kit " << k1 << " vs " << b->assetName << " kit " << k2;
          if (KitClash::Distance(one, Shirt(*b, k2)) >= KitClash::kMinDistance) {
            ASSERT_EQ(worn, k2) << a->assetName << " vs " << b->assetName;
            ++kept;
          } else {
            for (int k = 0; k < worn; ++k)
              ASSERT_LT(KitClash::Distance(one, Shirt(*b, k)), KitClash::kMinDistance)
                  << "an earlier kit fits: " << b->assetName << " kit " << k;
            ++changed;
          }
        }
  // Both happen: the rule is no blanket change.
  EXPECT_GT(kept, changed);
  EXPECT_GT(changed, 0);
}

// The goalkeepers of both sides stand out from both outfield kits, for every
// pair of shipped teams in the kits the rule above has them play in.
TEST_F(KitClashTest, GoalkeepersStandApartFromBothOutfieldKitsForEveryPair) {
  ASSERT_TRUE(content_);
  float worst = 1e9f;
  std::string where;
  // Many teams share colours: each pair of shirts once.
  std::set<std::array<float, 6>> seen;
  for (const auto& a : content_->teams)
    for (const auto& b : content_->teams)
      for (int k1 = 0; k1 < 4; ++k1) {
        // The demonstration's kits 0 and 1, the tutorial's 0 and 0, any user's choice.
        const glm::vec4 one = Shirt(*a, k1);
        for (int k2 = 0; k2 < 4; ++k2) {
          const glm::vec4 two = Shirt(*b, KitClash::TeamTwoKit(*a, k1, *b, k2));
          if (!seen.insert({one.r, one.g, one.b, two.r, two.g, two.b}).second) continue;
          for (int side = 0; side < 2; ++side) {
            const glm::vec4 keeper =
                KitClash::GoalkeeperShirt(side == 0 ? one : two, side == 0 ? two : one, side);
            const float d =
                std::min(KitClash::Distance(keeper, one), KitClash::Distance(keeper, two));
            if (d < worst) {
              worst = d;
              where = a->assetName + " kit " + std::to_string(k1) + " vs " + b->assetName +
                      " kit " + std::to_string(k2) + " side " + std::to_string(side);
            }
          }
        }
      }
  EXPECT_GE(worst, KitClash::kMinDistance) << where;
}
