// Whole demonstration matches: they end, the same seed plays the same match.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "GameTestFixture.h"
#include "platform/io/Paths.h"
#include "scenes/DemoMatch.h"
#include "services/GameSounds.h"

namespace {
// DemoMatch::Run makes its own application and resets what it used.
class AiDemoTest : public GameTestFixture {
 protected:
  AiDemoTest() : GameTestFixture("bq_ai_demo") {}
};
}  // namespace

TEST_F(AiDemoTest, SameSeedSameMatchAndStatisticsAddUp) {
  DemoOptions o;
  o.seed = 5;
  o.time = 4;  // the 2-minute setting
  o.level = 1;
  std::string err;
  auto a = DemoMatch::Run(o, &err);
  ASSERT_TRUE(a) << err;
  auto b = DemoMatch::Run(o, &err);
  ASSERT_TRUE(b) << err;
  std::ostringstream ja, jb;
  DemoMatch::PrintJson(*a, ja);
  DemoMatch::PrintJson(*b, jb);
  EXPECT_EQ(ja.str(), jb.str());
  EXPECT_GE(a->periods, 2);
  EXPECT_NE(a->winner, 0);  // a quick game is decided, by overtime or shoot-out if need be
  EXPECT_EQ(a->possession[1] + a->possession[2], 100);
  for (int t = 1; t <= 2; ++t) {
    EXPECT_LE(a->passok[t], a->passes[t]);
    EXPECT_GT(a->passes[t], 0);
  }
  std::ostringstream text;
  DemoMatch::PrintText(*a, text);
  EXPECT_NE(text.str().find("Completed passes %"), std::string::npos);
}

TEST_F(AiDemoTest, AHeadlessMatchTimesItsSoundsWithoutMakingThem) {
  DemoOptions o;
  o.seed = 7;
  o.time = 4;
  std::string err;
  ASSERT_TRUE(DemoMatch::Run(o, &err)) << err;
  for (const auto& e : GameSounds::Entries()) {
    AudioClipPtr clip = GameSounds::Get(e.name);
    EXPECT_GT(clip->length(), 0.0f) << e.name;
    EXPECT_FALSE(clip->ready()) << e.name;
  }
}

TEST_F(AiDemoTest, UnknownTeamNumberIsRefused) {
  DemoOptions o;
  o.home = 997;
  std::string err;
  DemoFailure failure = DemoFailure::None;
  EXPECT_FALSE(DemoMatch::Run(o, &err, &failure));
  EXPECT_EQ(err, "no team numbered 997");
  EXPECT_EQ(failure, DemoFailure::UnknownTeam);
}
