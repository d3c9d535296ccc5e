#include <gtest/gtest.h>

#include <cstring>

#include "platform/animation/AnimationClip.h"
#include "platform/util/MathUtil.h"
#include "platform/util/Random.h"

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

bool SameBits(const glm::quat& a, const glm::quat& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Keys are sampled with their blend angles worked out in advance: the result must be
// glm::slerp's to the bit, or replays and seeded matches would drift.
TEST(AnimationClip, RotationSamplesMatchSlerpBitForBit) {
  Random::InitState(3);
  auto randomTurn = [] {
    return glm::normalize(glm::quat(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                    Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)));
  };
  std::vector<glm::quat> keys;
  for (int i = 0; i < 40; ++i) keys.push_back(randomTurn());
  keys.push_back(keys.back());                                              // equal neighbours
  keys.push_back(glm::normalize(keys.back() + glm::quat(0, 1e-5f, 0, 0)));  // almost equal
  keys.push_back(-keys.back());  // the same turn the long way round
  AnimationClip clip("Random", 1.0f, false);
  for (std::size_t i = 0; i < keys.size(); ++i)
    clip.AddRotationKey("Hips", static_cast<float>(i), keys[i]);
  const auto& stored = clip.boneTracks()[0].rotations;
  for (std::size_t i = 0; i + 1 < stored.size(); ++i)
    for (float f : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 0.999f}) {
      const float t = static_cast<float>(i) + f;
      const float blend = t - static_cast<float>(i);  // as the clip works it out (keys 1 apart)
      glm::quat q;
      ASSERT_TRUE(clip.SampleRotation(0, t, q));
      glm::quat expected = blend > 0.0f ? glm::slerp(stored[i], stored[i + 1], blend) : stored[i];
      EXPECT_TRUE(SameBits(q, expected)) << i << " " << f;
    }
}

// SampleBones shares one search between tracks with the same key times; what it gives
// must be what sampling each track on its own gives, and it leaves keyless slots alone.
TEST(AnimationClip, SampleBonesMatchesTrackByTrackSampling) {
  AnimationClip clip("Mixed", 2.0f, true);
  for (float t : {0.0f, 0.5f, 1.2f, 2.0f}) {
    clip.AddRotationKey("Hips", t, glm::vec3(10 * t, 20 * t, 0));
    clip.AddRotationKey("Knee", t, glm::vec3(-30 * t, 0, 5));
    clip.AddPositionKey("Hips", t, {0, 1 + t, 0.1f * t});
  }
  for (float t : {0.0f, 0.3f, 2.0f}) clip.AddRotationKey("Arm", t, glm::vec3(0, 0, 40 * t));
  clip.AddPositionKey("Foot", 1.0f, {0, -1, 0});  // one position key, no rotation keys
  const int hips = clip.BoneTrackIndex("Hips"), knee = clip.BoneTrackIndex("Knee"),
            arm = clip.BoneTrackIndex("Arm"), foot = clip.BoneTrackIndex("Foot");
  const std::vector<int> tracks{hips, -1, knee, arm, foot, 99};
  const glm::quat untouchedRot = Quat::Euler(1, 2, 3);
  const glm::vec3 untouchedPos{7, 8, 9};
  for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.9f, 1.2f, 1.99f, 2.0f, 3.0f}) {
    std::vector<glm::quat> rot(tracks.size(), untouchedRot);
    std::vector<glm::vec3> pos(tracks.size(), untouchedPos);
    clip.SampleBones(t, tracks, rot.data(), pos.data());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      glm::quat q = untouchedRot;
      glm::vec3 p = untouchedPos;
      clip.SampleRotation(tracks[i], t, q);
      clip.SamplePosition(tracks[i], t, p);
      EXPECT_TRUE(SameBits(rot[i], q)) << "track " << tracks[i] << " at " << t;
      EXPECT_EQ(std::memcmp(&pos[i], &p, sizeof p), 0) << "track " << tracks[i] << " at " << t;
    }
  }
  // Keys added after sampling are seen.
  clip.AddRotationKey("Foot", 0.0f, glm::vec3(0, 90, 0));
  std::vector<glm::quat> rot(tracks.size(), untouchedRot);
  std::vector<glm::vec3> pos(tracks.size(), untouchedPos);
  clip.SampleBones(0.5f, tracks, rot.data(), pos.data());
  EXPECT_NEAR(Quat::ToEuler(rot[4]).y, 90.0f, 1e-3f);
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
