// Whole demonstration matches: they end, the same seed plays the same match.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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

// The report keeps open play apart from the shoot-out: penalties of open play
// and shoot-out kicks add up to every penalty kick, and it says how much game
// time the frames stood for.
TEST_F(AiDemoTest, ReportSeparatesTheShootOutAndCountsFramesAndSeconds) {
  DemoOptions o;
  o.time = 4;
  o.level = 3;
  std::optional<DemoResult> r;
  std::string err;
  // Some early seed of a short match at Pro ends level and goes to the spot.
  for (std::uint64_t seed = 1; seed <= 60 && !(r && r->shootout); ++seed) {
    o.seed = seed;
    r = DemoMatch::Run(o, &err);
    ASSERT_TRUE(r) << err;
  }
  ASSERT_TRUE(r->shootout) << "no shoot-out in 60 seeds";
  for (int t = 1; t <= 2; ++t) {
    EXPECT_EQ(r->openPenalties[t] + r->shootoutKicks[t], r->penalties[t]);
    EXPECT_GE(r->shootoutKicks[t], 1);
    EXPECT_LE(r->shootoutGoals[t], r->shootoutKicks[t]);
  }
  EXPECT_EQ(r->goals[1], r->goals[2]);  // level after open play
  EXPECT_NE(r->winner, 0);
  EXPECT_NEAR(r->simulatedSeconds, r->frames / 60.0, 1e-3);  // steps of 1/60 s as a float
  EXPECT_GT(r->simulatedSeconds, 2 * 60.0);  // at least the two minutes of play

  std::ostringstream json, text;
  DemoMatch::PrintJson(*r, json);
  DemoMatch::PrintText(*r, text);
  const std::string j = json.str(), x = text.str();
  const auto pair = [](int a, int b) {
    return "[" + std::to_string(a) + "," + std::to_string(b) + "]";
  };
  // The fields there were keep their meaning: score without the shoot-out,
  // statistics' goals and penalties with it.
  EXPECT_NE(j.find("\"score\":" + pair(r->goals[1], r->goals[2])), std::string::npos) << j;
  EXPECT_NE(j.find("\"goals\":" +
                   pair(r->goals[1] + r->shootoutGoals[1], r->goals[2] + r->shootoutGoals[2])),
            std::string::npos);
  EXPECT_NE(j.find("\"penalties\":" + pair(r->penalties[1], r->penalties[2])), std::string::npos);
  EXPECT_NE(j.find("\"openPlay\":{\"goals\":" + pair(r->goals[1], r->goals[2]) +
                   ",\"penalties\":" + pair(r->openPenalties[1], r->openPenalties[2]) + "}"),
            std::string::npos)
      << j;
  EXPECT_NE(j.find("\"shootoutKicks\":" + pair(r->shootoutKicks[1], r->shootoutKicks[2])),
            std::string::npos);
  EXPECT_NE(j.find("\"frames\":" + std::to_string(r->frames)), std::string::npos);
  EXPECT_NE(j.find("\"simulatedSeconds\":"), std::string::npos);
  EXPECT_NE(x.find("Shoot-out kicks"), std::string::npos) << x;
  EXPECT_NE(x.find(" frames"), std::string::npos);
}
