// After a goal the scorers celebrate by the draw of the kick-off (cheer jumps
// or one of three dances) near the corner flag, the others walk back, the
// crowd roars and the goal music starts a second later until the kick-off.
#include "MatchFixture.h"

#include <cmath>
#include <set>
#include <string>

#include "platform/audio/AudioSource.h"

namespace {
class GoalCelebrationTest : public MatchFixture {
 protected:
  // Open play, then team 1 puts the ball into the goal it attacks.
  void TeamOneScores() {
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->goal = game->out_ = game->foul = 0;
    game->start = 1;
    game->hasBall = game->hadBall = -1;
    const float x = game->side == -1 ? 46.0f : -46.0f;
    BallAt({x, 0.5f, 0.0f});
  }
};
}  // namespace

TEST_F(GoalCelebrationTest, ScorersCheerAsDrawnTheCrowdRoarsAndTheMusicFollows) {
  struct Case {
    const char* mode;
    int chearType;    // drawn at the kick-off; forced here
    bool celebrates;  // not in the tutorial
  };
  const Case cases[] = {
      {"GameModeQuickGame", 0, true}, {"GameModeQuickGame", 1, true},
      {"GameModeQuickGame", 2, true}, {"GameModeQuickGame", 3, true},
      {"GameModeTutorial", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " type " << c.chearType);
    TearDown();
    SetUp();
    testing::internal::CaptureStdout();
    StartMatch(c.mode);
    testing::internal::GetCapturedStdout();
    Step(5);
    game->goalChearType = c.chearType;
    audio()->ClearPlayed();
    TeamOneScores();
    ASSERT_EQ(game->goal, 1);
    EXPECT_EQ(game->stat_score[1], 1);
    EXPECT_EQ(Played("audioClipCrowdGoal"), c.celebrates ? 1 : 0);
    std::set<int> jumped, danced;
    bool musicBeforeASecond = false, musicAfter = false, othersWalk = true;
    for (int f = 1; f <= 8 * 60 && game->goal != 0; ++f) {
      Step();
      const bool playing = game->audioSourceDance && game->audioSourceDance->isPlaying();
      if (f < 50) musicBeforeASecond |= Played("audioSourceDance") > 0;
      if (f > 70) musicAfter |= playing;
      for (int i = 1; i <= 10; ++i) {
        if (game->stick[i]->chearJump) jumped.insert(i);
        if (game->stick[i]->dance != 0) {
          danced.insert(i);
          EXPECT_EQ(game->stick[i]->dance, c.chearType);
        }
      }
      for (int i = 11; i < 22; ++i) othersWalk &= game->stick[i]->dontRun;
    }
    EXPECT_EQ(game->goal, 1);  // nobody restarted it
    // The music is started at once, 1 s delayed, and keeps playing.
    EXPECT_EQ(Played("audioSourceDance"), c.celebrates ? 1 : 0);
    EXPECT_TRUE(musicBeforeASecond == c.celebrates);
    EXPECT_EQ(musicAfter, c.celebrates);
    EXPECT_TRUE(othersWalk);
    if (!c.celebrates) {
      EXPECT_TRUE(jumped.empty());
      EXPECT_TRUE(danced.empty());
    } else if (c.chearType == 0) {
      EXPECT_GE(jumped.size(), 5u);
      EXPECT_TRUE(danced.empty());
    } else {
      EXPECT_GE(danced.size(), 3u);
    }
    // The scorers gather near the corner flag of the goal they scored in.
    if (c.celebrates) {
      for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(std::fabs(game->stick[i]->runTo.x), 37.5f, 5.01f) << i;
    }
    // The kick-off ends the music.
    game->prepareKickoff();
    EXPECT_FALSE(game->audioSourceDance->isPlaying());
  }
}
