#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/util/MathUtil.h"

namespace {

TEST(AnimationClip, SamplesBetweenAndBeyondItsKeys) {
  AnimationClip clip("Nod", 2.0f, false);
  // Out of order on purpose; the key at 1 is replaced.
  clip.AddPositionKey("Head", 2.0f, {0, 2, 0});
  clip.AddPositionKey("Head", 0.0f, {0, 0, 0});
  clip.AddPositionKey("Head", 1.0f, {0, 9, 0});
  clip.AddPositionKey("Head", 1.0f, {0, 1, 0});
  clip.AddRotationKey("Head", 0.5f, glm::vec3(0, 0, 0));
  clip.AddRotationKey("Head", 1.5f, glm::vec3(0, 90, 0));
  clip.AddFloatKey("alpha", 0.0f, 0.0f);
  clip.AddFloatKey("alpha", 2.0f, 1.0f);
  int head = clip.BoneTrackIndex("Head");
  ASSERT_EQ(head, 0);
  EXPECT_EQ(clip.BoneTrackIndex("Foot"), -1);
  EXPECT_EQ(clip.boneTracks()[0].positionTimes, (std::vector<float>{0, 1, 2}));

  struct Case {
    float t;
    float y;       // position
    float yawDeg;  // rotation about y
    float alpha;
  } cases[] = {
      {-1.0f, 0.0f, 0, 0.0f},                              // before the first key: holds it
      {0.5f, 0.5f, 0, 0.25f},                              // halfway between keys
      {1.0f, 1.0f, 45, 0.5f},                              // on a key; halfway through the turn
      {1.75f, 1.75f, 90, 0.875f}, {5.0f, 2.0f, 90, 1.0f},  // after the last key: holds it
  };
  for (const Case& c : cases) {
    glm::vec3 p;
    glm::quat q;
    float a;
    ASSERT_TRUE(clip.SamplePosition(head, c.t, p));
    ASSERT_TRUE(clip.SampleRotation(head, c.t, q));
    ASSERT_TRUE(clip.SampleFloat(clip.FloatTrackIndex("alpha"), c.t, a));
    EXPECT_NEAR(p.y, c.y, 1e-5f) << c.t;
    EXPECT_NEAR(Quat::ToEuler(q).y, c.yawDeg, 1e-3f) << c.t;
    EXPECT_NEAR(a, c.alpha, 1e-5f) << c.t;
  }
  float unused;
  EXPECT_FALSE(clip.SampleFloat(-1, 0.0f, unused));
}

TEST(AnimationClip, LoopsWrapTimeAndOthersClampIt) {
  AnimationClip loop("Run", 0.8f, true), once("Kick", 0.8f, false);
  EXPECT_NEAR(loop.LocalTime(1.0f), 0.2f, 1e-5f);
  EXPECT_NEAR(loop.LocalTime(-0.2f), 0.6f, 1e-5f);
  EXPECT_NEAR(once.LocalTime(1.0f), 0.8f, 1e-6f);
  EXPECT_NEAR(once.LocalTime(-1.0f), 0.0f, 1e-6f);
  AnimationClip empty("Pose", 0.0f, true);
  EXPECT_EQ(empty.LocalTime(3.0f), 0.0f);
}

TEST(AnimationClip, TakesShortestTurnBetweenKeys) {
  AnimationClip clip("Turn", 1.0f, false);
  clip.AddRotationKey("Hips", 0.0f, glm::vec3(0, 170, 0));
  clip.AddRotationKey("Hips", 1.0f, glm::vec3(0, -170, 0));
  glm::quat q;
  ASSERT_TRUE(clip.SampleRotation(0, 0.5f, q));
  EXPECT_NEAR(std::abs(Mathf::WrapAngle(Quat::ToEuler(q).y)), 180.0f, 1e-2f);
}

TEST(AnimationClip, KeepsEventsInTimeOrder) {
  AnimationClip clip("ThrowIn", 1.0f, false);
  clip.AddEvent(0.7f, "throwInReleaseBallEvent");
  clip.AddEvent(0.2f, "grunt");
  clip.AddEvent(1.5f, "late");  // clamped to the end
  ASSERT_EQ(clip.events().size(), 3u);
  EXPECT_EQ(clip.events()[0].name, "grunt");
  EXPECT_EQ(clip.events()[1].name, "throwInReleaseBallEvent");
  EXPECT_EQ(clip.events()[2].normalizedTime, 1.0f);
}

}  // namespace
