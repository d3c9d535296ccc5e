/*
 * Checks the ends of the integer and float ranges drawn by Random and that a seed fixes the
 * sequence; each statistical test seeds first, so its thresholds meet the same draws on every run.
 */
#include <gtest/gtest.h>

#include "platform/util/Random.h"

TEST(Random, IntegerUpperBoundNeverDrawnAndEveryValueReached) {
  Random::InitState(42);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    ++seen[v - 3];
  }
  // 5000 draws over the five values 3 to 7 average 1000 each, so 800 leaves room for chance but
  // catches a skewed draw.
  for (int n : seen) EXPECT_GT(n, 800);
  EXPECT_EQ(Random::Range(4, 4), 4);
  // A reversed range yields its first argument, like the empty one above.
  EXPECT_EQ(Random::Range(4, 2), 4);
  EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(7);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
  // The extremes of the raw draw map exactly onto the ends.
  EXPECT_EQ(Random::RangeFromBits(0u, -2.0f, 3.0f), -2.0f);
  EXPECT_EQ(Random::RangeFromBits(0xFFFFFFFFu, -2.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::RangeFromBits(0xFFFFFFFFu, 0.1f, 0.7f), 0.7f);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(123);
  std::vector<float> a;
  for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0.0f, 1.0f));
  Random::InitState(123);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a[i], Random::Range(0.0f, 1.0f));
  EXPECT_EQ(Random::seed(), 123u);
}
